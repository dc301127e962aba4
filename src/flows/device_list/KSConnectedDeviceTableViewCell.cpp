/*
 * Builds the device row's five subviews at fixed frames inside the content view, keeping each only
 * through a weak reference that the accessors lock. prepareForReuse resets them so a configurator
 * can fill the row again from scratch. The subtitle, signal and disclosure images start hidden,
 * while the icon and title start visible.
 */
#include "flows/device_list/KSConnectedDeviceTableViewCell.h"

#include "flows/device_list/KSDeviceListTypes.h"

namespace kestrune {

KSConnectedDeviceTableViewCell::KSConnectedDeviceTableViewCell() : platform::TableViewCell(kKSDeviceListDeviceCellId) {
    auto content = contentView();
    auto icon = std::make_shared<platform::ImageView>();
    icon->setFrame(platform::Rect{16, 12, 40, 40});
    icon->setAccessibilityIdentifier("deviceIconImageView");
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{72, 12, 220, 22});
    title->setAccessibilityIdentifier("deviceTitleLabel");
    auto subtitle = std::make_shared<platform::Label>();
    subtitle->setFrame(platform::Rect{72, 34, 220, 18});
    subtitle->setAccessibilityIdentifier("deviceSubtitleLabel");
    // Stays hidden until a configurator finds a non-empty subtitle.
    subtitle->setHidden(true);
    auto signal = std::make_shared<platform::ImageView>();
    signal->setFrame(platform::Rect{300, 20, 24, 24});
    signal->setAccessibilityIdentifier("wirelessSignalStrengthImageView");
    signal->setHidden(true);
    auto accessory = std::make_shared<platform::ImageView>();
    accessory->setFrame(platform::Rect{336, 24, 12, 16});
    accessory->setAccessibilityIdentifier("deviceAccessoryImageView");
    accessory->setHidden(true);
    for (const auto& view : std::vector<std::shared_ptr<platform::View>>{icon, title, subtitle, signal, accessory})
        content->addSubview(view);
    deviceIconImageView_ = icon;
    deviceTitleLabel_ = title;
    deviceSubtitleLabel_ = subtitle;
    wirelessSignalStrengthImageView_ = signal;
    deviceAccessoryImageView_ = accessory;
}

void KSConnectedDeviceTableViewCell::prepareForReuse() {
    platform::TableViewCell::prepareForReuse();
    // Each outlet is locked before use because only weak references are held; an outlet that is
    // gone is skipped.
    if (auto icon = deviceIconImageView()) icon->setImage(nullptr);
    if (auto title = deviceTitleLabel()) title->setText(std::nullopt);
    if (auto subtitle = deviceSubtitleLabel()) subtitle->setText(std::nullopt);
    // Signal and disclosure images go back to hidden, as right after construction; the subtitle's
    // hidden flag is not touched here, and the configurator sets it afresh.
    if (auto signal = wirelessSignalStrengthImageView()) signal->setHidden(true);
    if (auto accessory = deviceAccessoryImageView()) accessory->setHidden(true);
    // The system accessory is cleared too, because the configurator sets a disclosure indicator
    // only for items that have details.
    setAccessoryType(platform::TableViewCellAccessoryType::None);
}

void KSConnectedDeviceTableViewCell::attachContentView() {
    // Adds the content view to the cell only when it is not already there, so repeated
    // configuration does not add it twice.
    if (contentView()->superview().get() != this) addSubview(contentView());
}

}  // namespace kestrune
