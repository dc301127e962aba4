#pragma once
// One row of the device list: made from a topology node (with the devices attached to it), a storage device
// plugged into the gateway, a telephone handset or a VPN client. Exactly one of the four source references is
// set; the landing's row router relies on it to pick the details step.
//
//   auto item = std::make_shared<KSDeviceListItem>(node, node->connectedDevices());
//   item->title();            // the node's name
//   item->connectedItems();   // one child item per attached device (children have no children)
//
// Traps: items never change after their overview is built, except the gateway item whose connected items the
// overview leads with handsets, storage devices and VPN clients (insertConnectedItems). Every item has details.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flows/device_list/KSDeviceListTypes.h"
#include "model/KSTopologyNode.h"
#include "model/KSVPNNode.h"
#include "requests/usb/KSUSBDevice.h"
#include "services/KSHandsetInformation.h"

namespace kestrune {

class KSDeviceListItem;
using KSDeviceListItemList = std::vector<std::shared_ptr<KSDeviceListItem>>;

class KSDeviceListItem {
public:
    /// A node item; one child item per given child node, in order.
    KSDeviceListItem(std::shared_ptr<KSTopologyNode> node, const KSTopologyNodeList& childNodes);
    /// A node item without children.
    explicit KSDeviceListItem(std::shared_ptr<KSTopologyNode> node);
    explicit KSDeviceListItem(std::shared_ptr<const KSUSBDevice> usbDevice);
    explicit KSDeviceListItem(std::shared_ptr<const KSHandsetInformation> handsetInformation);
    explicit KSDeviceListItem(std::shared_ptr<KSVPNNode> vpnNode);

    const std::string& title() const { return title_; }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    const std::optional<std::string>& iconDeviceType() const { return iconDeviceType_; }
    bool isActiveDevice() const { return activeDevice_; }
    bool isDetailsAvailable() const { return true; }
    KSDeviceListItemConnectionType connectionType() const { return connectionType_; }
    KSDeviceListItemDeviceType deviceType() const { return deviceType_; }
    std::uint64_t signalQuality() const { return signalQuality_; }
    const KSDeviceListItemList& connectedItems() const { return connectedItems_; }

    const std::shared_ptr<KSTopologyNode>& topologyNode() const { return topologyNode_; }
    const std::shared_ptr<const KSUSBDevice>& usbDevice() const { return usbDevice_; }
    const std::shared_ptr<const KSHandsetInformation>& handsetInformation() const { return handsetInformation_; }
    const std::shared_ptr<KSVPNNode>& vpnNode() const { return vpnNode_; }

    /// The connected items become `items` followed by the current ones.
    void insertConnectedItems(const KSDeviceListItemList& items);

    static KSDeviceListItemConnectionType mapConnectionTypeFromTopologyNodeLinkType(std::uint64_t linkType);
    static KSDeviceListItemDeviceType mapDeviceTypeFromTopologyNodeDeviceType(std::uint64_t deviceType);
    static std::uint64_t mapWLANSignalQualityFromTopologyNodeWLANSignalQuality(std::int64_t quality);

private:
    std::string title_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> iconDeviceType_;
    bool activeDevice_ = false;
    KSDeviceListItemConnectionType connectionType_ = KSDeviceListItemConnectionTypeUnknown;
    KSDeviceListItemDeviceType deviceType_ = KSDeviceListItemDeviceTypeOther;
    std::uint64_t signalQuality_ = 0;
    KSDeviceListItemList connectedItems_;
    std::shared_ptr<KSTopologyNode> topologyNode_;
    std::shared_ptr<const KSUSBDevice> usbDevice_;
    std::shared_ptr<const KSHandsetInformation> handsetInformation_;
    std::shared_ptr<KSVPNNode> vpnNode_;
};

}  // namespace kestrune
