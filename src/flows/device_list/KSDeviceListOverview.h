#pragma once
// The item lists of one set of discovery results (topology, storage devices, handsets, application switch)
// under one search text: what the device list's table is filled from. Built once, never changed.
//
//   auto overview = std::make_shared<KSDeviceListOverview>(topology, usbDevices, handsets,
//                                                          KSDeviceListApplicationSwitchResultOn, "lap");
//   overview->connectedDevicesViaWLAN();   // the online Wi-Fi devices whose name holds "lap" (any case)
//   overview->allNetworkDevices();         // every network device, its matching devices below it
//
// Searching: a null or empty text filters nothing. Otherwise nodes and handsets match by name, storage devices
// by label and VPN clients by user name, each a case-insensitive substring test. Lists keep their source's
// order (the topology walk's, or the service's answer's); nothing is sorted.
//
// Traps:
// - Null inputs are kept apart from empty ones: a failed handset or storage discovery (nullopt) gives a null
//   list here (no section), an empty answer an empty list (a placeholder row).
// - Building reads only its inputs, so it may run on any thread; the lists are not to be changed afterwards.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flows/device_list/KSDeviceListItem.h"
#include "flows/device_list/KSDeviceListTypes.h"
#include "model/KSTopologyOverview.h"
#include "platform/foundation/TextSearch.h"

namespace kestrune {

using KSUSBDeviceList = std::vector<KSUSBDevice>;
using KSHandsetInformationList = std::vector<KSHandsetInformation>;

/// A search predicate: the text that a name must contain, ignoring case ("contains[c]"); nullopt matches
/// everything.
using KSDeviceListPredicate = std::optional<platform::CaseInsensitiveSearch>;

class KSDeviceListOverview {
public:
    KSDeviceListOverview(std::shared_ptr<KSTopologyOverview> topologyOverview,
                         std::optional<KSUSBDeviceList> usbDevices, std::optional<KSHandsetInformationList> handsets,
                         KSDeviceListApplicationSwitchResult applicationSwitch,
                         std::optional<std::string> filterString = std::nullopt);

    // --- inputs ---
    const std::shared_ptr<KSTopologyOverview>& topologyOverview() const { return topologyOverview_; }
    const std::optional<KSUSBDeviceList>& usbDevices() const { return usbDevices_; }
    const std::optional<KSHandsetInformationList>& handsets() const { return handsets_; }
    const std::optional<std::string>& filterString() const { return filterString_; }
    KSDeviceListApplicationSwitchResult applicationSwitchResult() const { return applicationSwitchResult_; }

    // --- predicates (nullopt when not filtering) ---
    const KSDeviceListPredicate& topologyNodesPredicate() const { return topologyNodesPredicate_; }
    const KSDeviceListPredicate& usbDevicesPredicate() const { return usbDevicesPredicate_; }
    const KSDeviceListPredicate& handsetsPredicate() const { return handsetsPredicate_; }
    const KSDeviceListPredicate& vpnPredicate() const { return vpnPredicate_; }

    // --- item lists ---
    const std::shared_ptr<KSDeviceListItem>& harbex() const { return harbex_; }
    const KSDeviceListItemList& meshels() const { return meshels_; }
    const KSDeviceListItemList& offlineMeshels() const { return offlineMeshels_; }
    const KSDeviceListItemList& skyrels() const { return skyrels_; }
    const KSDeviceListItemList& connectedDevicesViaWLAN() const { return connectedDevicesViaWLAN_; }
    const KSDeviceListItemList& connectedDevicesViaEthernet() const { return connectedDevicesViaEthernet_; }
    const KSDeviceListItemList& otherOfflineDevices() const { return otherOfflineDevices_; }
    const KSDeviceListItemList& networkDevices() const { return networkDevices_; }
    const KSDeviceListItemList& connectedVPNDevices() const { return connectedVPNDevices_; }
    const KSDeviceListItemList& connectedGuestDevices() const { return connectedGuestDevices_; }
    /// Null when the handset discovery failed.
    const std::optional<KSDeviceListItemList>& connectedHandsets() const { return connectedHandsets_; }
    /// Null when storage is not supported or its discovery failed.
    const std::optional<KSDeviceListItemList>& connectedUSBDevices() const { return connectedUSBDevices_; }
    const KSDeviceListItemList& allNetworkDevices() const { return allNetworkDevices_; }
    const KSDeviceListItemList& allOfflineDevices() const { return allOfflineDevices_; }

    // --- the building blocks ---
    static bool matches(const KSDeviceListPredicate& predicate, const std::optional<std::string>& text);
    /// The filters: the list unchanged without a predicate, else its elements that match, in order (nodes and
    /// handsets by name, storage devices by label, VPN clients by user name).
    static KSTopologyNodeList filteredNodes(const KSTopologyNodeList& nodes, const KSDeviceListPredicate& predicate);
    static KSUSBDeviceList filteredUSBDevices(const KSUSBDeviceList& devices, const KSDeviceListPredicate& predicate);
    static KSHandsetInformationList filteredHandsets(const KSHandsetInformationList& handsets,
                                                     const KSDeviceListPredicate& predicate);
    static KSVPNNodeList filteredVPNNodes(const KSVPNNodeList& nodes, const KSDeviceListPredicate& predicate);
    static std::shared_ptr<KSDeviceListItem> mapDeviceListItemToTopologyNode(const std::shared_ptr<KSTopologyNode>& node,
                                                                             const KSTopologyNodeList& childNodes);
    static KSDeviceListItemList mapDeviceListItemsToTopologyNodes(const KSTopologyNodeList& nodes,
                                                                  const KSDeviceListPredicate& predicate);
    /// The network devices themselves are not filtered, only their children; the gateway's item is led by the
    /// handsets, then the storage devices, then the VPN clients.
    static KSDeviceListItemList mapDeviceListItemsToTopologyNodes(const KSTopologyNodeList& nodes,
                                                                  const KSDeviceListPredicate& childNodesPredicate,
                                                                  const KSDeviceListItemList& injectUSBDevices,
                                                                  const KSDeviceListItemList& injectHandsetDevices,
                                                                  const KSDeviceListItemList& injectVPNDevices);
    static KSDeviceListItemList mapDeviceListItemsToUSBDevices(const KSUSBDeviceList& devices,
                                                               const KSDeviceListPredicate& predicate);
    static KSDeviceListItemList mapDeviceListItemsToHandsets(const KSHandsetInformationList& handsets,
                                                             const KSDeviceListPredicate& predicate);
    static KSDeviceListItemList mapDeviceListItemsToVPNNodes(const KSVPNNodeList& nodes,
                                                             const KSDeviceListPredicate& predicate);

private:
    void updatePredicates();
    void updateDeviceListOverview();

    const std::shared_ptr<KSTopologyOverview> topologyOverview_;
    const std::optional<KSUSBDeviceList> usbDevices_;
    const std::optional<KSHandsetInformationList> handsets_;
    const std::optional<std::string> filterString_;
    const KSDeviceListApplicationSwitchResult applicationSwitchResult_;

    KSDeviceListPredicate topologyNodesPredicate_;
    KSDeviceListPredicate usbDevicesPredicate_;
    KSDeviceListPredicate handsetsPredicate_;
    KSDeviceListPredicate vpnPredicate_;

    std::shared_ptr<KSDeviceListItem> harbex_;
    KSDeviceListItemList meshels_;
    KSDeviceListItemList offlineMeshels_;
    KSDeviceListItemList skyrels_;
    KSDeviceListItemList connectedDevicesViaWLAN_;
    KSDeviceListItemList connectedDevicesViaEthernet_;
    KSDeviceListItemList otherOfflineDevices_;
    KSDeviceListItemList networkDevices_;
    KSDeviceListItemList connectedVPNDevices_;
    KSDeviceListItemList connectedGuestDevices_;
    std::optional<KSDeviceListItemList> connectedHandsets_;
    std::optional<KSDeviceListItemList> connectedUSBDevices_;
    KSDeviceListItemList allNetworkDevices_;
    KSDeviceListItemList allOfflineDevices_;
};

}  // namespace kestrune
