/*
 * Builds the placeholder row of the device list and fills it through two static configurators. The
 * constructor puts one label into the content view and keeps it only weakly, and prepareForReuse
 * clears the label's text. Each configurator first downcasts the generic cell, reattaches the
 * content view, turns selection off and then sets the label. The placeholder configurator shows a
 * localized no-devices string; the message configurator allows unlimited lines and shows the
 * caller's text.
 */
#include "flows/device_list/KSConnectedDevicePlaceholderTableViewCell.h"

#include "flows/device_list/KSDeviceListTypes.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

KSConnectedDevicePlaceholderTableViewCell::KSConnectedDevicePlaceholderTableViewCell()
    : platform::TableViewCell(kKSDeviceListPlaceholderCellId) {
    auto label = std::make_shared<platform::Label>();
    label->setFrame(platform::Rect{16, 12, 343, 20});
    label->setAccessibilityIdentifier("placeholderLabel");
    contentView()->addSubview(label);
    // Only a weak reference is kept, so placeholderLabel() locks it and every caller checks the
    // result before use.
    placeholderLabel_ = label;
}

void KSConnectedDevicePlaceholderTableViewCell::prepareForReuse() {
    platform::TableViewCell::prepareForReuse();
    // Clearing to nullopt removes text left by either configurator, since both the no-devices row
    // and the message row use this one cell class.
    if (auto label = placeholderLabel()) label->setText(std::nullopt);
}

void KSConnectedDevicePlaceholderCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell) {
    auto placeholder = std::dynamic_pointer_cast<KSConnectedDevicePlaceholderTableViewCell>(cell);
    if (!placeholder) return;
    // The call adds the content view only when it is not already this cell's subview, so
    // configuring the same cell repeatedly does not add it twice.
    placeholder->attachContentView();
    placeholder->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    if (auto label = placeholder->placeholderLabel())
        label->setText(KSCommonViewControllersFactory::localizedString("deviceListNoConnectedDevices"));
}

void KSConnectedDeviceMessageCellConfigurator::configureCell(const std::shared_ptr<platform::TableViewCell>& cell,
                                                             const std::string& message) {
    auto placeholder = std::dynamic_pointer_cast<KSConnectedDevicePlaceholderTableViewCell>(cell);
    if (!placeholder) return;
    placeholder->attachContentView();
    placeholder->setSelectionStyle(platform::TableViewCellSelectionStyle::None);
    if (auto label = placeholder->placeholderLabel()) {
        // Zero lines lets a long message wrap over as many lines as it needs.
        label->setNumberOfLines(0);
        label->setText(message);
    }
}

void KSConnectedDevicePlaceholderTableViewCell::attachContentView() {
    // Compares the content view's current superview with this cell, so the content view is added
    // only once however often the configurators run.
    if (contentView()->superview().get() != this) addSubview(contentView());
}

}  // namespace kestrune
