#pragma once
// One key-value row of the older VPN client details ("info").
//
//   auto cell = std::make_shared<KSDLVPNDeviceDetailsInfoTableViewCell>();
//   cell->keyLabel->setText("Username");
//   cell->valueLabel->setText("alice");
#include <memory>

#include "platform/ui/Label.h"
#include "ui/KSTableViewCellWithSeparators.h"

namespace kestrune {

class KSDLVPNDeviceDetailsInfoTableViewCell : public KSTableViewCellWithSeparators {
public:
    static constexpr const char* kReuseIdentifier = "info";
    KSDLVPNDeviceDetailsInfoTableViewCell();

    std::shared_ptr<platform::Label> keyLabel;
    std::shared_ptr<platform::Label> valueLabel;
};

}  // namespace kestrune
