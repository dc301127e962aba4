#pragma once
// The topology call: the whole home-network tree in one answer, kept and walked to answer every question about
// it (extenders, boosters, the gateway, devices by link type, offline devices, VPN clients, guest devices, one
// node by key or IPv4 address, the Wi-Fi access points).
//
//   auto request = std::make_shared<KSRequestTopology>(connector);            // retry policy Normal, 10 s
//   request->performRequestWithCompletion([request](std::int64_t result) {
//       if (result != KSRequestResultSucceeded) return;
//       auto extenders = request->meshelNodes();            // online extenders, in walk order
//       auto phone = request->nodeForIPAddress("192.168.1.34");
//   });
//
// The walk is depth-first, pre-order, children in answer order; the walk's class methods (walkTopology and the
// collector factories) can also walk any node's own subtree, as the node's connectedDevices() does.
//
// Traps:
// - Every query walks the stored answer again and makes new node objects; only the access-point list is
//   cached. Compare nodes by key or address, never by pointer.
// - Collectors skip nodes without a "Name" (of string type): such nodes are never found, not even the root;
//   harbexNode() does not walk and so finds a nameless gateway root.
// - An answer whose "status" is not a non-empty array of objects succeeds as a request but makes every query
//   empty (or null).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "gateway/KSRequest.h"
#include "model/KSTopologyNode.h"
#include "model/KSVAPInterface.h"
#include "model/KSVPNNode.h"

namespace kestrune {

/// Offered every node of a walk: its JSON object, its ancestors (root first), its depth (the start node is 0)
/// and the access-point list. Answering true stops the whole walk.
using KSTopologyMatchCriteriaBlock = std::function<bool(const KSTopologyJSONRef& node,
                                                        const KSTopologyNodeList& parentNodeList, std::int64_t depth,
                                                        const KSVAPInterfaceListRef& vapInterfaceList)>;

class KSRequestTopology : public KSRequest {
public:
    explicit KSRequestTopology(std::shared_ptr<KSGatewayConnector> connector,
                               std::int64_t retryPolicy = KSRequestRetryPolicyNormal, double customHttpTimeout = 10.0);

    const char* className() const override { return "KSRequestTopology"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    /// Stores the answer when it has a "status" member; false (INFO "status node not found") otherwise.
    bool processResponse(const platform::JSON& response) override;

    /// The stored answer, shared (null before a successful answer).
    KSTopologyJSONRef storedResponse() const;
    /// The root node object of `responseDict` ("status"[0]), or null with an INFO line saying why.
    static const platform::JSON* getTopologyFromResponseDict(const platform::JSON* responseDict);

    // --- queries: each walks the stored answer again ---
    KSTopologyNodeList meshelNodes() const;
    KSTopologyNodeList pairedMeshelNodes() const;
    KSTopologyNodeList offlineMeshelNodes() const;
    KSTopologyNodeList allMeshelNodes() const;
    KSTopologyNodeList skyrelNodes() const;
    /// The root wrapped without ancestors when it is the gateway ("Key" "HGW"); no walk.
    std::shared_ptr<KSTopologyNode> harbexNode() const;
    KSTopologyNodeList allConnectedDevicesForLinkType(std::uint64_t linkType) const;
    KSTopologyNodeList allConnectedDevicesWLAN() const;
    KSTopologyNodeList allConnectedDevicesEthernet() const;
    KSTopologyNodeList otherOfflineDevices() const;
    KSVPNNodeList vpnNodes() const;
    KSTopologyNodeList guestNodes() const;
    /// Active or not, first in pre-order; null for an empty key or no match.
    std::shared_ptr<KSTopologyNode> nodeForKey(const std::optional<std::string>& key) const;
    /// Active nodes with the address "reachable", first in pre-order; null for an empty address or no match.
    std::shared_ptr<KSTopologyNode> nodeForIPAddress(const std::optional<std::string>& address) const;
    /// Active nodes with the tokens "interface" and "vap"; computed once per request.
    KSVAPInterfaceListRef allVAPInterfaces() const;
    KSVPNNodeList cachedVPNNodes() const;

    // --- traversal ---
    static void walkTopology(const KSTopologyJSONRef& node, const KSVAPInterfaceListRef& vapInterfaceList,
                             const KSTopologyMatchCriteriaBlock& matchCriteriaBlock);
    /// One step of the walk; on a stop hands back the stopping node and its ancestors (either may be null).
    static bool evaluateTopologyNode(const KSTopologyJSONRef& node, const KSTopologyNodeList& parentNodeList,
                                     KSTopologyJSONRef* result, KSTopologyNodeList* resultParentNodeList,
                                     const KSTopologyMatchCriteriaBlock& matchCriteriaBlock, std::int64_t depth,
                                     const KSVAPInterfaceListRef& vapInterfaceList);

    // Collectors append to `matchedDeviceList` (which must outlive the walk) and never stop the walk, except the
    // IPv4 matchers, which stop at the first hit. A depth bound of -1 is off.
    static KSTopologyMatchCriteriaBlock matchDevicesWithTag(const std::string& tag, KSTopologyNodeList* matchedDeviceList,
                                                            std::int64_t minDepth, std::int64_t maxDepth,
                                                            bool filterActiveDevices);
    static KSTopologyMatchCriteriaBlock matchActiveDevicesWithTag(const std::string& tag,
                                                                  KSTopologyNodeList* matchedDeviceList,
                                                                  std::int64_t minDepth, std::int64_t maxDepth);
    static KSTopologyMatchCriteriaBlock matchDevicesWithKey(const std::string& key, KSTopologyNodeList* matchedDeviceList,
                                                            std::int64_t minDepth, std::int64_t maxDepth,
                                                            bool filterActiveDevices);
    static KSTopologyMatchCriteriaBlock matchActiveDevicesWithKey(const std::string& key,
                                                                  KSTopologyNodeList* matchedDeviceList,
                                                                  std::int64_t minDepth, std::int64_t maxDepth);
    static KSTopologyMatchCriteriaBlock matchActiveDevicesWithIPv4Address(const std::string& address,
                                                                          KSTopologyNodeList* matchedDeviceList,
                                                                          std::int64_t minDepth, std::int64_t maxDepth);
    static KSTopologyMatchCriteriaBlock matchDevicesWithIPv4RangeStart(const std::string& ipv4RangeStart,
                                                                       const std::string& ipv4RangeEnd,
                                                                       KSTopologyNodeList* matchedDeviceList,
                                                                       std::int64_t minDepth, std::int64_t maxDepth,
                                                                       bool filterActiveDevices);
    /// Counts active, named nodes with the "ipv4" tag into `*counter`.
    static KSTopologyMatchCriteriaBlock matchActiveDevices(std::int64_t* counter);
    /// Stops at the first active, named node with `address` reachable.
    static KSTopologyMatchCriteriaBlock matchActiveDeviceWithIPv4Address(const std::string& address);
    /// Whether the node's "Tags" string holds exactly the token `tag`.
    static bool nodeHasDeviceTag(const platform::JSON& node, const std::string& tag);

private:
    /// The root as a shared reference into the stored answer, or null (INFO "Could not retrieve topology ...").
    KSTopologyJSONRef root() const;
    /// Walks from the root with the access points; answers the collected nodes (empty without a root).
    KSTopologyNodeList collect(const std::function<KSTopologyMatchCriteriaBlock(KSTopologyNodeList*)>& makeBlock,
                               bool withVAPInterfaces = true) const;

    mutable std::mutex mutex_;
    KSTopologyJSONRef response_;
    mutable KSVAPInterfaceListRef cachedVAPInterfaces_;
    mutable KSVPNNodeList cachedVPNNodes_;
};

}  // namespace kestrune
