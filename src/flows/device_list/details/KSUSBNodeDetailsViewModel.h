#pragma once
// The models of the two static details: a storage device plugged into the gateway and a VPN client. Neither
// polls; the values are those of the list row that was picked. No row is selectable.
//
//   auto usb = std::make_shared<KSUSBNodeDetailsViewModel>(device, "DeviceList/DeviceDetails");
//   auto vpn = std::make_shared<KSVPNNodeDetailsViewModel>(client, "DeviceList/DeviceDetails");
//
// Storage rows: the unsupported-device card first (a USB disk or SD card that is not supported), then name
// and type under "Information", then the storage row (supported devices only).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSStaticDetailsViewModel.h"
#include "model/KSVPNNode.h"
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

class KSVPNNodeDetailsViewModel : public KSStaticDetailsViewModel {
public:
    KSVPNNodeDetailsViewModel(std::shared_ptr<KSVPNNode> node, std::string analyticsState);

    std::string reuseIdentifierForIndexPath(const platform::IndexPath&) override;
    void setupCell(const std::shared_ptr<platform::TableViewCell>& cell, const platform::IndexPath& indexPath) override;
    std::optional<std::string> titleForSection(std::int64_t section) override;
    bool isCopyableItemAtIndexPath(const platform::IndexPath& indexPath) override;
    std::optional<std::string> copyTextForIndexPath(const platform::IndexPath& indexPath) override;

    const std::shared_ptr<KSVPNNode>& node() const { return node_; }

private:
    std::optional<std::string> valueForRow(std::int64_t row) const;
    std::shared_ptr<KSVPNNode> node_;
};

}  // namespace kestrune
