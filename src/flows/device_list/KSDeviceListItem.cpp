/*
 * Turns one source record into a device-list row: a topology node, a storage device, a handset or
 * a VPN client. Each constructor stores its source and derives the title. Node rows also map link
 * type, device type and signal quality into the list's own enums, and build one childless item per
 * non-null child node. Rows from the other sources get a fixed device type and otherwise keep the
 * field defaults. After construction, insertConnectedItems is the only call that changes an item.
 */
#include "flows/device_list/KSDeviceListItem.h"

namespace kestrune {

KSDeviceListItem::KSDeviceListItem(std::shared_ptr<KSTopologyNode> node, const KSTopologyNodeList& childNodes)
    : topologyNode_(std::move(node)) {
    // A null node leaves the title empty and the type fields at their defaults (Other, Unknown,
    // quality 0), but the child items below are still built.
    if (topologyNode_) {
        title_ = topologyNode_->name().value_or("");
        iconDeviceType_ = topologyNode_->iconDeviceType();
        activeDevice_ = topologyNode_->isActive();
        connectionType_ = mapConnectionTypeFromTopologyNodeLinkType(topologyNode_->linkType());
        deviceType_ = mapDeviceTypeFromTopologyNodeDeviceType(topologyNode_->deviceType());
        signalQuality_ = mapWLANSignalQualityFromTopologyNodeWLANSignalQuality(topologyNode_->wlanSignalQuality());
    }
    // Null children are skipped, so the list can end up shorter than the reserved size.
    connectedItems_.reserve(childNodes.size());
    for (const auto& child : childNodes)
        if (child) connectedItems_.push_back(std::make_shared<KSDeviceListItem>(child));
}

KSDeviceListItem::KSDeviceListItem(std::shared_ptr<KSTopologyNode> node) : KSDeviceListItem(std::move(node), {}) {}

KSDeviceListItem::KSDeviceListItem(std::shared_ptr<const KSUSBDevice> usbDevice) : usbDevice_(std::move(usbDevice)) {
    // A missing label gives an empty title; the device type is set even when the pointer is null.
    if (usbDevice_) title_ = usbDevice_->label().value_or("");
    deviceType_ = KSDeviceListItemDeviceTypeUSBDevice;
}

KSDeviceListItem::KSDeviceListItem(std::shared_ptr<const KSHandsetInformation> handsetInformation)
    : handsetInformation_(std::move(handsetInformation)) {
    if (handsetInformation_) title_ = handsetInformation_->name();
    deviceType_ = KSDeviceListItemDeviceTypeHandset;
}

KSDeviceListItem::KSDeviceListItem(std::shared_ptr<KSVPNNode> vpnNode) : vpnNode_(std::move(vpnNode)) {
    if (vpnNode_) title_ = vpnNode_->username().value_or("");
    deviceType_ = KSDeviceListItemDeviceTypeVPNClient;
}

// Prepends the given items: current [A, B] with items [X, Y] becomes [X, Y, A, B].
void KSDeviceListItem::insertConnectedItems(const KSDeviceListItemList& items) {
    KSDeviceListItemList merged;
    merged.reserve(items.size() + connectedItems_.size());
    merged.insert(merged.end(), items.begin(), items.end());
    merged.insert(merged.end(), connectedItems_.begin(), connectedItems_.end());
    connectedItems_ = std::move(merged);
}

KSDeviceListItemConnectionType KSDeviceListItem::mapConnectionTypeFromTopologyNodeLinkType(std::uint64_t linkType) {
    // Any other link type, zero included, maps to Unknown.
    switch (linkType) {
        case KSTopologyNodeLinkTypeEthernet:
            return KSDeviceListItemConnectionTypeEthernet;
        case KSTopologyNodeLinkTypeWLAN:
            return KSDeviceListItemConnectionTypeWLAN;
        default:
            return KSDeviceListItemConnectionTypeUnknown;
    }
}

KSDeviceListItemDeviceType KSDeviceListItem::mapDeviceTypeFromTopologyNodeDeviceType(std::uint64_t deviceType) {
    // Node device types other than these four map to Other.
    switch (deviceType) {
        case KSTopologyNodeDeviceTypeHarbex:
            return KSDeviceListItemDeviceTypeGateway;
        case KSTopologyNodeDeviceTypeMeshel:
            return KSDeviceListItemDeviceTypeExtender;
        case KSTopologyNodeDeviceTypeSkyrel:
            return KSDeviceListItemDeviceTypeBooster;
        case KSTopologyNodeDeviceTypeVidora:
            return KSDeviceListItemDeviceTypeSetTopBox;
        default:
            return KSDeviceListItemDeviceTypeOther;
    }
}

std::uint64_t KSDeviceListItem::mapWLANSignalQualityFromTopologyNodeWLANSignalQuality(std::int64_t quality) {
    // Only 1 to 4 pass through unchanged; 0, 5 or -1 all give 0. Checking the range before the
    // cast keeps a negative value from wrapping into a huge unsigned one.
    return quality >= 1 && quality <= 4 ? static_cast<std::uint64_t>(quality) : 0;
}

}  // namespace kestrune
