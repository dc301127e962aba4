#pragma once
// The digest of one topology answer that screens read: the gateway node and the named lists of extenders,
// boosters and devices, computed once when the overview is made, plus lookups of a single node by key or IPv4
// address (each lookup walks the answer again).
//
//   auto overview = std::make_shared<KSTopologyOverview>(request);   // a KSRequestTopology that succeeded
//   overview->pairedMeshels();                                       // extenders paired or synced, online or not
//   auto phone = overview->findTopologyNodeByKey("192.168.1.34", KSTopologyNodeKeyTypeIPv4Address);
//
// Traps:
// - Build it on the main thread, in the request's completion (about ten walks of the answer).
// - The lookup by key never finds a root gateway without "Name"; callers holding the gateway compare the key
//   with "HGW" and take harbex() instead.
// - Nodes of an old overview are never updated: find the node again in the next overview.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/KSTopologyNode.h"
#include "model/KSVPNNode.h"

namespace kestrune {

class KSRequestTopology;

/// How one node is looked up.
enum KSTopologyNodeKeyType : std::int64_t {
    KSTopologyNodeKeyTypeNodeKey = 0,      // the node's "Key"
    KSTopologyNodeKeyTypeIPv4Address = 1,  // a reachable IPv4 address of an active node
};

class KSTopologyOverview {
public:
    explicit KSTopologyOverview(std::shared_ptr<KSRequestTopology> request);

    const std::shared_ptr<KSRequestTopology>& request() const { return request_; }

    const std::shared_ptr<KSTopologyNode>& harbex() const { return harbex_; }
    const KSTopologyNodeList& meshels() const { return meshels_; }
    const KSTopologyNodeList& pairedMeshels() const { return pairedMeshels_; }
    const KSTopologyNodeList& offlineMeshels() const { return offlineMeshels_; }
    const KSTopologyNodeList& skyrels() const { return skyrels_; }
    const KSTopologyNodeList& connectedDevicesViaWLAN() const { return connectedDevicesViaWLAN_; }
    const KSTopologyNodeList& connectedDevicesViaEthernet() const { return connectedDevicesViaEthernet_; }
    const KSTopologyNodeList& otherOfflineDevices() const { return otherOfflineDevices_; }
    const KSVPNNodeList& connectedDevicesViaVPN() const { return connectedDevicesViaVPN_; }
    const KSTopologyNodeList& guestNetworkDevices() const { return guestNetworkDevices_; }
    /// The gateway (when present), then the online extenders, then the offline ones.
    const KSTopologyNodeList& networkDevices() const { return networkDevices_; }

    void setHarbex(std::shared_ptr<KSTopologyNode> node) { harbex_ = std::move(node); }
    void setMeshels(KSTopologyNodeList list) { meshels_ = std::move(list); }
    void setPairedMeshels(KSTopologyNodeList list) { pairedMeshels_ = std::move(list); }
    void setOfflineMeshels(KSTopologyNodeList list) { offlineMeshels_ = std::move(list); }
    void setSkyrels(KSTopologyNodeList list) { skyrels_ = std::move(list); }
    void setConnectedDevicesViaWLAN(KSTopologyNodeList list) { connectedDevicesViaWLAN_ = std::move(list); }
    void setConnectedDevicesViaEthernet(KSTopologyNodeList list) { connectedDevicesViaEthernet_ = std::move(list); }
    void setOtherOfflineDevices(KSTopologyNodeList list) { otherOfflineDevices_ = std::move(list); }
    void setConnectedDevicesViaVPN(KSVPNNodeList list) { connectedDevicesViaVPN_ = std::move(list); }

    /// Key type 0: by node key (active or not); 1: by reachable IPv4 address (active only); the first in walk
    /// order, a new node object each time. Null for a missing key, another key type or no match.
    std::shared_ptr<KSTopologyNode> findTopologyNodeByKey(const std::optional<std::string>& key,
                                                          std::int64_t keyType) const;

private:
    const std::shared_ptr<KSRequestTopology> request_;
    std::shared_ptr<KSTopologyNode> harbex_;
    KSTopologyNodeList meshels_;
    KSTopologyNodeList pairedMeshels_;
    KSTopologyNodeList offlineMeshels_;
    KSTopologyNodeList skyrels_;
    KSTopologyNodeList connectedDevicesViaWLAN_;
    KSTopologyNodeList connectedDevicesViaEthernet_;
    KSTopologyNodeList otherOfflineDevices_;
    KSVPNNodeList connectedDevicesViaVPN_;
    KSTopologyNodeList guestNetworkDevices_;
    KSTopologyNodeList networkDevices_;
};

}  // namespace kestrune
