#pragma once
// One device of the home network as the gateway's topology answer describes it: the node's JSON object, the
// chain of its ancestors and the access points of the whole answer. Every property is derived from the JSON
// each time it is read (nothing is cached), so two reads repeat the work; nodes are compared by identity.
//
//   auto request = std::make_shared<KSRequestTopology>(connector);     // run it, then:
//   for (const auto& node : request->allConnectedDevicesWLAN()) {
//       node->name();                  // "Tablet"; std::nullopt when the gateway gave none
//       node->linkType();              // KSTopologyNodeLinkTypeWLAN
//       node->wlanRange();             // from the access point whose key is the node's "InterfaceName"
//       node->wlanSignalQuality();     // 1 (best) .. 4, 0 without a signal value
//   }
//
// Nodes are made by the topology request and its walk; flows never make them. A test can wrap a fixture:
//   auto node = KSTopologyNode::withDictionary(json, parents, vaps);
//
// Traps:
// - A member of the wrong JSON type counts as absent ("Key": 7 is no key; "Active": "true" is not active).
//   "SignalStrength" alone is also read from its text form ("-61").
// - connectedDevices(), harbexLANNode() and the gateway's ipv4Address() walk the subtree and make new node
//   objects on every read; keep the values you show instead of reading them again.
// - Integers that are absent are NSNotFound (model/KSNotFound.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/KSNotFound.h"
#include "model/KSVAPInterface.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/JSON.h"

namespace kestrune {

enum KSTopologyNodeDeviceType : std::uint64_t {
    KSTopologyNodeDeviceTypeUnknown = 0,
    KSTopologyNodeDeviceTypeHarbex = 1,
    KSTopologyNodeDeviceTypeMeshel = 2,
    KSTopologyNodeDeviceTypeSkyrel = 3,
    KSTopologyNodeDeviceTypeVidora = 4,
};

enum KSTopologyNodeLinkType : std::uint64_t {
    KSTopologyNodeLinkTypeUnknown = 0,
    KSTopologyNodeLinkTypeEthernet = 1,
    KSTopologyNodeLinkTypeWLAN = 2,
};

enum KSTopologyNodePairingState : std::uint64_t {
    KSTopologyNodePairingStateUnknown = 0,
    KSTopologyNodePairingStateDiscovered = 1,
    KSTopologyNodePairingStatePaired = 2,
    KSTopologyNodePairingStateSynced = 3,
};

enum KSTopologyNodeWLANRange : std::uint64_t {
    KSTopologyNodeWLANRangeUnknown = 0,
    KSTopologyNodeWLANRange24ghz = 1,
    KSTopologyNodeWLANRange5ghz = 2,
};

/// Link quality of extenders and boosters: 0 not applicable, 1 good, 2 poor.
enum KSTopologyNodeLinkQuality : std::uint64_t {
    KSTopologyNodeLinkQualityNotApplicable = 0,
    KSTopologyNodeLinkQualityGood = 1,
    KSTopologyNodeLinkQualityPoor = 2,
};

class KSTopologyNode;
using KSTopologyNodeList = std::vector<std::shared_ptr<KSTopologyNode>>;
/// A node's JSON object. It points into the whole parsed answer and keeps that answer alive, so nodes share
/// one immutable copy instead of each copying its subtree.
using KSTopologyJSONRef = std::shared_ptr<const platform::JSON>;

class KSTopologyNode {
public:
    KSTopologyNode(KSTopologyJSONRef nodeDictionary, KSTopologyNodeList parentNodeList,
                   KSVAPInterfaceListRef vapInterfaceList);
    /// Wraps a copy of `nodeDictionary` (tests, fixtures).
    static std::shared_ptr<KSTopologyNode> withDictionary(platform::JSON nodeDictionary,
                                                          KSTopologyNodeList parentNodeList = {},
                                                          KSVAPInterfaceList vapInterfaceList = {});

    // --- what the node was made from ---
    const platform::JSON& nodeDictionary() const { return *nodeDictionary_; }
    const KSTopologyJSONRef& nodeDictionaryRef() const { return nodeDictionary_; }
    /// The ancestors, root first (the walk's start node), the node itself not included.
    const KSTopologyNodeList& parentNodeList() const { return parentNodeList_; }
    const KSVAPInterfaceList& vapInterfaceList() const { return *vapInterfaceList_; }
    const KSVAPInterfaceListRef& vapInterfaceListRef() const { return vapInterfaceList_; }

    // --- derived properties ---
    std::optional<std::string> key() const;
    std::optional<std::string> tags() const;
    /// The gateway is always "Harbex"; an extender without "Name" is "Meshel".
    std::optional<std::string> name() const;
    std::optional<std::string> macAddress() const;
    /// Extenders only: the "uuid:" child's key without "uuid:".
    std::optional<std::string> UUID() const;
    /// The first reachable IPv4 address; the gateway answers its "lan" node's address.
    std::optional<std::string> ipv4Address() const;
    /// The first reachable IPv6 address, scopes tried global, site, link, host, nowhere.
    std::optional<std::string> ipv6Address() const;
    KSTopologyNodeLinkType linkType() const;
    std::int64_t wlanSignalQuality() const;
    std::int64_t wlanTestSignalQuality() const;
    std::int64_t locationFinderSignalQuality() const;
    KSTopologyNodeLinkQuality linkQuality() const;
    KSTopologyNodeDeviceType deviceType() const;
    std::optional<std::string> parentName() const;
    /// The ancestors that are the gateway or an extender, root first.
    KSTopologyNodeList parentNodes() const;
    std::string parentNodesString() const;
    /// The active devices attached below this node (see the .cpp for the gateway's home-side rule).
    KSTopologyNodeList connectedDevices() const;
    std::optional<std::string> meshelFirmwareVersion() const;
    std::int64_t meshelLEDBrightness() const;
    KSTopologyNodePairingState pairingState() const;
    bool isActive() const;
    std::optional<std::string> iconDeviceType() const;
    std::int64_t ethernetPort() const;
    KSTopologyNodeWLANRange wlanRange() const;
    std::int64_t wlanSignalStrength() const;
    std::int64_t wlanChannel() const;
    std::optional<platform::Date> lastConnection() const;
    bool hasInterfaceTag() const;
    bool hasVpnClientTag() const;
    std::optional<std::string> operatingFrequencyBand() const;
    std::int64_t channel() const;
    /// Gateway only: the first active, named node keyed "lan" in its subtree.
    std::shared_ptr<KSTopologyNode> harbexLANNode() const;
    std::optional<std::string> vpnUsername() const;
    std::optional<std::string> vpnPublicIP() const;
    std::optional<std::string> dhcpv4ServerMinAddress() const;
    std::optional<std::string> dhcpv4ServerMaxAddress() const;

    /// Whether "Tags", split at single blanks, holds exactly `tag`.
    bool hasDeviceTag(const std::string& tag) const;
    /// The number after "eth" (Ethernet) or "wl" (WLAN) in `interfaceString`; NSNotFound otherwise.
    std::int64_t portNumberInInterfaceString(const std::string& interfaceString, std::uint64_t linkType) const;
    /// Keys joined with "/" ("nil" for a node without key); "" for an empty list.
    static std::string pathStringFromNodeList(const KSTopologyNodeList& nodeList);
    /// The one formatter of the topology dates ("2025-12-31T22:15:00Z", GMT).
    static const platform::DateFormatter& rfc3339DateFormatter();

    std::string description() const;

private:
    std::optional<std::string> stringMember(const char* member) const;
    /// "SignalStrength" as an integer; std::nullopt when missing, of another type or an empty text.
    std::optional<std::int64_t> signalStrengthValue() const;
    const KSVAPInterface* vapInterfaceForInterfaceName() const;

    const KSTopologyJSONRef nodeDictionary_;
    const KSTopologyNodeList parentNodeList_;
    const KSVAPInterfaceListRef vapInterfaceList_;
};

/// The constant's own name ("KSTopologyNodeLinkTypeWLAN"); std::nullopt for a value outside the list.
std::optional<std::string> stringFromKSTopologyNodeDeviceType(std::uint64_t value);
std::optional<std::string> stringFromKSTopologyNodeLinkType(std::uint64_t value);
std::optional<std::string> stringFromKSTopologyNodePairingState(std::uint64_t value);
std::optional<std::string> stringFromKSTopologyNodeWLANRange(std::uint64_t value);

}  // namespace kestrune
