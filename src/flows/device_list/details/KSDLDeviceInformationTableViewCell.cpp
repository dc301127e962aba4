/*
 * Builds the key-value row and fills it. The constructor adds a key label, a value label and a
 * hidden disclosure-arrow image. The configurator sets the texts, line count, arrow and selection
 * style for one row, and ignores cells of any other class.
 */
#include "flows/device_list/details/KSDLDeviceInformationTableViewCell.h"

#include "ui/KSImage.h"

namespace kestrune {

KSDLDeviceInformationTableViewCell::KSDLDeviceInformationTableViewCell()
    : KSTableViewCellWithSeparators(kReuseIdentifier),
      keyLabel(std::make_shared<platform::Label>()),
      valueLabel(std::make_shared<platform::Label>()),
      accessoryImageView(std::make_shared<platform::ImageView>()) {
    contentView()->addSubview(keyLabel);
    contentView()->addSubview(valueLabel);
    // The arrow is hidden until configureCell marks the row as selectable.
    accessoryImageView->setImage(KSImage::imageNamed("disclosureArrow"));
    accessoryImageView->setHidden(true);
    contentView()->addSubview(accessoryImageView);
}

void KSDLDeviceInformationCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                          const std::string& key,
                                                          const std::optional<std::string>& value, bool isSelectable,
                                                          bool isMultiline) {
    auto info = std::dynamic_pointer_cast<KSDLDeviceInformationTableViewCell>(cell);
    if (!info) return;
    // With 0 lines, a long value such as a wrapped IPv6 address can take several lines; otherwise
    // it stays on one.
    info->valueLabel->setNumberOfLines(isMultiline ? 0 : 1);
    // An empty string counts as no value. For example, value "" clears the text and hides the
    // label, just as nullopt does.
    const bool hasValue = value && !value->empty();
    info->valueLabel->setText(hasValue ? value : std::nullopt);
    info->valueLabel->setHidden(!hasValue);
    info->keyLabel->setText(key);
    info->accessoryImageView->setHidden(!isSelectable);
    info->setSelectionStyle(isSelectable ? platform::TableViewCellSelectionStyle::Default
                                         : platform::TableViewCellSelectionStyle::None);
}

}  // namespace kestrune
