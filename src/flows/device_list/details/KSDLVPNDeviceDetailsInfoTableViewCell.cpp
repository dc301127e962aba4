/*
 * Creates the read-only key-value row of the VPN client details: two labels in the content view
 * and no selection highlight.
 */
#include "flows/device_list/details/KSDLVPNDeviceDetailsInfoTableViewCell.h"

namespace kestrune {

KSDLVPNDeviceDetailsInfoTableViewCell::KSDLVPNDeviceDetailsInfoTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier), keyLabel(std::make_shared<platform::Label>()),
      valueLabel(std::make_shared<platform::Label>()) {
    contentView()->addSubview(keyLabel);
    contentView()->addSubview(valueLabel);
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

}  // namespace kestrune
