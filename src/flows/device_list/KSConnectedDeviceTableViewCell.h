#pragma once
// The item row of the device list (reuse identifier "deviceCellId"): device icon, title, optional subtitle,
// Wi-Fi signal image and disclosure image. KSConnectedDeviceTableViewCellConfigurator fills it from an item.
//
//   table->registerCell("deviceCellId", [] { return std::make_shared<KSConnectedDeviceTableViewCell>(); });
//
// Trap: a reused cell has its icon, title and subtitle cleared and its signal and disclosure images hidden;
// the configurator sets everything again.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace kestrune {

class KSConnectedDeviceTableViewCell : public platform::TableViewCell {
public:
    KSConnectedDeviceTableViewCell();
    void prepareForReuse() override;
    /// Puts the content view (which holds the outlets) into the cell; the configurators call it.
    void attachContentView();

    std::shared_ptr<platform::ImageView> deviceIconImageView() const { return deviceIconImageView_.lock(); }
    std::shared_ptr<platform::Label> deviceTitleLabel() const { return deviceTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> deviceSubtitleLabel() const { return deviceSubtitleLabel_.lock(); }
    std::shared_ptr<platform::ImageView> wirelessSignalStrengthImageView() const {
        return wirelessSignalStrengthImageView_.lock();
    }
    std::shared_ptr<platform::ImageView> deviceAccessoryImageView() const { return deviceAccessoryImageView_.lock(); }

private:
    std::weak_ptr<platform::ImageView> deviceIconImageView_;
    std::weak_ptr<platform::Label> deviceTitleLabel_;
    std::weak_ptr<platform::Label> deviceSubtitleLabel_;
    std::weak_ptr<platform::ImageView> wirelessSignalStrengthImageView_;
    std::weak_ptr<platform::ImageView> deviceAccessoryImageView_;
};

}  // namespace kestrune
