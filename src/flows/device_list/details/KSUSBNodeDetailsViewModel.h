#pragma once
// The model of a storage device's static details (a storage device plugged into the gateway; the VPN client's
// is KSVPNNodeDetailsViewModel). It does not poll; the values are those of the list row that was picked. No
// row is selectable.
//
//   auto usb = std::make_shared<KSUSBNodeDetailsViewModel>(device, "DeviceList/DeviceDetails");
//
// Rows: the unsupported-device card first (a USB disk or SD card that is not supported), then name
// and type under "Information", then the storage row (supported devices only).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSStaticDetailsViewModel.h"
#include "requests/usb/KSUSBDevice.h"

namespace kestrune {

enum KSUSBNodeDetailsCellId : std::int64_t {
    KSUSBNodeDetailsCellIdCard = 0,
    KSUSBNodeDetailsCellIdName = 1,
    KSUSBNodeDetailsCellIdType = 2,
    KSUSBNodeDetailsCellIdStorage = 3,
};

/// The one-row card of an unsupported storage device; a tap does nothing unless onConnectionCardDidPress is set.
class KSUSBDeviceUnsupportedCardSectionModel {
public:
    explicit KSUSBDeviceUnsupportedCardSectionModel(KSUSBDevice device) : device_(std::move(device)) {}
    std::int64_t numberOfCells() const { return 1; }
    std::string reuseIdentifierForIndex(std::int64_t) const;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, std::int64_t) const;
    void selectItemAtIndexPath(std::int64_t) const {
        if (onConnectionCardDidPress) onConnectionCardDidPress();
    }
    std::function<void()> onConnectionCardDidPress;

private:
    KSUSBDevice device_;
};

class KSUSBNodeDetailsViewModel : public KSStaticDetailsViewModel {
public:
    KSUSBNodeDetailsViewModel(KSUSBDevice device, std::string analyticsState);

    std::string reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) override;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, const platform::IndexPath& indexPath) override;
    std::optional<std::string> titleForSection(std::int64_t section) override;
    bool isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) override;
    std::optional<std::string> copyTextForIndexPath(const platform::IndexPath& indexPath) override;

    const KSUSBDevice& node() const { return device_; }
    std::string typeText() const;

private:
    KSUSBDevice device_;
    KSUSBDeviceUnsupportedCardSectionModel card_;
};

}  // namespace kestrune
