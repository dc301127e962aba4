/*
 * Builds the device list's sections from a topology overview, optional storage devices and
 * optional handsets, narrowed by an optional case-insensitive search text. The constructor sets
 * the predicates from the text first, then maps each topology group into item lists through them.
 * The order matters because the mapping reads the predicates. Filtering applies to a group's nodes
 * and, separately, to each node's attached devices. allNetworkDevices_ skips the top-level filter
 * and puts handsets, storage devices and VPN clients ahead of the gateway row's own attached
 * devices.
 */
#include "flows/device_list/KSDeviceListOverview.h"

namespace kestrune {

KSDeviceListOverview::KSDeviceListOverview(std::shared_ptr<KSTopologyOverview> topologyOverview,
                                           std::optional<KSUSBDeviceList> usbDevices,
                                           std::optional<KSHandsetInformationList> handsets,
                                           KSDeviceListApplicationSwitchResult applicationSwitch,
                                           std::optional<std::string> filterString)
    : topologyOverview_(std::move(topologyOverview)),
      usbDevices_(std::move(usbDevices)),
      handsets_(std::move(handsets)),
      filterString_(std::move(filterString)),
      applicationSwitchResult_(applicationSwitch) {
    // Must run before the mapping, which reads the predicates it sets.
    updatePredicates();
    updateDeviceListOverview();
}

void KSDeviceListOverview::updatePredicates() {
    // No filter, or an empty one, leaves every predicate unset, and an unset predicate keeps every
    // element.
    if (!filterString_ || filterString_->empty()) return;
    const platform::CaseInsensitiveSearch needle(*filterString_);
    topologyNodesPredicate_ = needle;
    // The storage predicate is set only when a storage list was given, and the handset predicate
    // only when handsets were; the VPN predicate is always set.
    if (usbDevices_) usbDevicesPredicate_ = needle;
    if (handsets_) handsetsPredicate_ = topologyNodesPredicate_;
    vpnPredicate_ = needle;
}

void KSDeviceListOverview::updateDeviceListOverview() {
    // A null topology leaves every section at its default.
    if (!topologyOverview_) return;
    const auto& topology = *topologyOverview_;
    if (topology.harbex()) {
        // The gateway is wrapped in a one-element list so the same filter applies to it; if it
        // does not match, harbex_ stays unset.
        auto items = mapDeviceListItemsToTopologyNodes({topology.harbex()}, topologyNodesPredicate_);
        if (!items.empty()) harbex_ = items.front();
    }
    meshels_ = mapDeviceListItemsToTopologyNodes(topology.meshels(), topologyNodesPredicate_);
    offlineMeshels_ = mapDeviceListItemsToTopologyNodes(topology.offlineMeshels(), topologyNodesPredicate_);
    skyrels_ = mapDeviceListItemsToTopologyNodes(topology.skyrels(), topologyNodesPredicate_);
    connectedDevicesViaWLAN_ = mapDeviceListItemsToTopologyNodes(topology.connectedDevicesViaWLAN(), topologyNodesPredicate_);
    connectedDevicesViaEthernet_ =
        mapDeviceListItemsToTopologyNodes(topology.connectedDevicesViaEthernet(), topologyNodesPredicate_);
    otherOfflineDevices_ = mapDeviceListItemsToTopologyNodes(topology.otherOfflineDevices(), topologyNodesPredicate_);
    networkDevices_ = mapDeviceListItemsToTopologyNodes(topology.networkDevices(), topologyNodesPredicate_);
    connectedVPNDevices_ = mapDeviceListItemsToVPNNodes(topology.connectedDevicesViaVPN(), vpnPredicate_);
    connectedGuestDevices_ = mapDeviceListItemsToTopologyNodes(topology.guestNetworkDevices(), topologyNodesPredicate_);
    // These sections stay nullopt when their source list was absent, which differs from an empty
    // result.
    if (handsets_) connectedHandsets_ = mapDeviceListItemsToHandsets(*handsets_, handsetsPredicate_);
    if (usbDevices_) connectedUSBDevices_ = mapDeviceListItemsToUSBDevices(*usbDevices_, usbDevicesPredicate_);
    // The top-level network devices are not filtered here, only their attached devices. The
    // injected lists were already filtered by their own predicates.
    allNetworkDevices_ = mapDeviceListItemsToTopologyNodes(
        topology.networkDevices(), topologyNodesPredicate_, connectedUSBDevices_.value_or(KSDeviceListItemList{}),
        connectedHandsets_.value_or(KSDeviceListItemList{}), connectedVPNDevices_);
    // Offline meshels come first, followed by the other offline devices.
    allOfflineDevices_ = offlineMeshels_;
    allOfflineDevices_.insert(allOfflineDevices_.end(), otherOfflineDevices_.begin(), otherOfflineDevices_.end());
}

bool KSDeviceListOverview::matches(const KSDeviceListPredicate& predicate, const std::optional<std::string>& text) {
    // With no predicate everything matches, even a missing text. With a predicate, an element
    // without text never matches.
    if (!predicate) return true;
    if (!text) return false;
    return predicate->matches(*text);
}

namespace {

/// The list unchanged without a predicate, else its elements whose `name` matches, in order.
template <typename List, typename Name>
List keptByName(const List& list, const KSDeviceListPredicate& predicate, Name name) {
    // Without a predicate the result is a copy of the whole list.
    if (!predicate) return list;
    List kept;
    for (const auto& element : list)
        if (KSDeviceListOverview::matches(predicate, name(element))) kept.push_back(element);
    return kept;
}

}  // namespace

KSTopologyNodeList KSDeviceListOverview::filteredNodes(const KSTopologyNodeList& nodes,
                                                       const KSDeviceListPredicate& predicate) {
    return keptByName(nodes, predicate, [](const std::shared_ptr<KSTopologyNode>& node) {
        return node ? node->name() : std::nullopt;
    });
}

KSUSBDeviceList KSDeviceListOverview::filteredUSBDevices(const KSUSBDeviceList& devices,
                                                         const KSDeviceListPredicate& predicate) {
    return keptByName(devices, predicate, [](const KSUSBDevice& device) { return device.label(); });
}

KSHandsetInformationList KSDeviceListOverview::filteredHandsets(const KSHandsetInformationList& handsets,
                                                                const KSDeviceListPredicate& predicate) {
    // A handset always has a name, so whether it matches depends only on that text.
    return keptByName(handsets, predicate,
                      [](const KSHandsetInformation& handset) { return std::optional<std::string>(handset.name()); });
}

KSVPNNodeList KSDeviceListOverview::filteredVPNNodes(const KSVPNNodeList& nodes, const KSDeviceListPredicate& predicate) {
    return keptByName(nodes, predicate, [](const std::shared_ptr<KSVPNNode>& node) {
        return node ? node->username() : std::nullopt;
    });
}

std::shared_ptr<KSDeviceListItem> KSDeviceListOverview::mapDeviceListItemToTopologyNode(
    const std::shared_ptr<KSTopologyNode>& node, const KSTopologyNodeList& childNodes) {
    // Callers skip the nullptr returned for a null node.
    if (!node) return nullptr;
    return std::make_shared<KSDeviceListItem>(node, childNodes);
}

KSDeviceListItemList KSDeviceListOverview::mapDeviceListItemsToTopologyNodes(const KSTopologyNodeList& nodes,
                                                                             const KSDeviceListPredicate& predicate) {
    KSDeviceListItemList items;
    for (const auto& node : filteredNodes(nodes, predicate)) {
        // Parents and children use the same predicate. For example, with "tv", a node "Living TV"
        // with children "Phone" and "TV stick" becomes one row with only "TV stick". A
        // non-matching parent is dropped together with all of its children.
        if (auto item = mapDeviceListItemToTopologyNode(node, filteredNodes(node->connectedDevices(), predicate)))
            items.push_back(std::move(item));
    }
    return items;
}

KSDeviceListItemList KSDeviceListOverview::mapDeviceListItemsToTopologyNodes(
    const KSTopologyNodeList& nodes, const KSDeviceListPredicate& childNodesPredicate,
    const KSDeviceListItemList& injectUSBDevices, const KSDeviceListItemList& injectHandsetDevices,
    const KSDeviceListItemList& injectVPNDevices) {
    KSDeviceListItemList items;
    for (const auto& node : nodes) {
        if (!node) continue;
        // Only the attached devices are filtered, by childNodesPredicate; every non-null top-level
        // node gets a row.
        auto item = mapDeviceListItemToTopologyNode(node, filteredNodes(node->connectedDevices(), childNodesPredicate));
        if (!item) continue;
        // Only gateway rows get the injected items. If several nodes map to Gateway, each one gets
        // the same shared item objects.
        if (item->deviceType() == KSDeviceListItemDeviceTypeGateway) {
            // The resulting order is handsets, then storage devices, then VPN clients, then the
            // node's own attached devices.
            KSDeviceListItemList leading = injectHandsetDevices;
            leading.insert(leading.end(), injectUSBDevices.begin(), injectUSBDevices.end());
            leading.insert(leading.end(), injectVPNDevices.begin(), injectVPNDevices.end());
            item->insertConnectedItems(leading);
        }
        items.push_back(std::move(item));
    }
    return items;
}

KSDeviceListItemList KSDeviceListOverview::mapDeviceListItemsToUSBDevices(const KSUSBDeviceList& devices,
                                                                          const KSDeviceListPredicate& predicate) {
    KSDeviceListItemList items;
    for (const auto& device : filteredUSBDevices(devices, predicate))
        items.push_back(std::make_shared<KSDeviceListItem>(std::make_shared<const KSUSBDevice>(device)));
    return items;
}

KSDeviceListItemList KSDeviceListOverview::mapDeviceListItemsToHandsets(const KSHandsetInformationList& handsets,
                                                                        const KSDeviceListPredicate& predicate) {
    KSDeviceListItemList items;
    for (const auto& handset : filteredHandsets(handsets, predicate))
        items.push_back(std::make_shared<KSDeviceListItem>(std::make_shared<const KSHandsetInformation>(handset)));
    return items;
}

KSDeviceListItemList KSDeviceListOverview::mapDeviceListItemsToVPNNodes(const KSVPNNodeList& nodes,
                                                                        const KSDeviceListPredicate& predicate) {
    KSDeviceListItemList items;
    for (const auto& node : filteredVPNNodes(nodes, predicate))
        if (node) items.push_back(std::make_shared<KSDeviceListItem>(node));
    return items;
}

}  // namespace kestrune
