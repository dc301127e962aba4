#include "requests/common/KSRequestTopology.h"

#include <nlohmann/json.hpp>

#include "support/KSLogger.h"

namespace kestrune {

using platform::JSON;

KSRequestTopology::KSRequestTopology(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                     double customHttpTimeout)
    : KSRequest(std::move(connector), retryPolicy, customHttpTimeout) {}

std::optional<platform::URLRequest> KSRequestTopology::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    const JSON body = {{"service", "Devices.Device.HGW"},
                       {"method", "topology"},
                       {"parameters", {{"expression", "guest or lan"}, {"traverse", "down"}}}};
    return makePOSTRequest(formatter, "http://%@/ws", body);
}

bool KSRequestTopology::processResponse(const JSON& response) {
    // The tree comes as a list. A "status" of any other kind (null with "errors" when the gateway refuses the
    // call, false, an object) is no topology, not an empty one.
    if (platform::arrayValue(platform::member(response, "status")) == nullptr) {
        KSLogInfo("status node not found");
        return false;
    }
    auto stored = std::make_shared<const JSON>(response);
    setResponseDict(*stored);
    std::lock_guard lock(mutex_);
    response_ = std::move(stored);
    cachedVAPInterfaces_.reset();
    cachedVPNNodes_.clear();
    return true;
}

KSTopologyJSONRef KSRequestTopology::storedResponse() const {
    std::lock_guard lock(mutex_);
    return response_;
}

const JSON* KSRequestTopology::getTopologyFromResponseDict(const JSON* responseDict) {
    if (responseDict == nullptr) {
        KSLogInfo("Response dict should exist");
        return nullptr;
    }
    const JSON* status = platform::arrayValue(platform::member(responseDict, "status"));
    if (status == nullptr) {
        KSLogInfo("Status node should be an array");
        return nullptr;
    }
    KSLogVerbose("Status found, item count %lu", status->size());
    if (status->empty()) {
        KSLogInfo("Status node is empty");
        return nullptr;
    }
    if (!status->front().is_object()) {
        KSLogInfo("Status node doesn't contain a dictionary!");
        return nullptr;
    }
    return &status->front();
}

KSTopologyJSONRef KSRequestTopology::root() const {
    const auto response = storedResponse();
    const JSON* top = getTopologyFromResponseDict(response.get());
    if (top == nullptr) {
        KSLogInfo("Could not retrieve topology from stored response dict");
        return nullptr;
    }
    return KSTopologyJSONRef(response, top);  // shares the stored answer
}

KSTopologyNodeList KSRequestTopology::collect(
    const std::function<KSTopologyMatchCriteriaBlock(KSTopologyNodeList*)>& makeBlock, bool withVAPInterfaces) const {
    KSTopologyNodeList result;
    const auto start = root();
    if (!start) return result;
    const auto vaps = withVAPInterfaces ? allVAPInterfaces() : std::make_shared<const KSVAPInterfaceList>();
    walkTopology(start, vaps, makeBlock(&result));
    return result;
}

namespace {

template <typename Keep>
KSTopologyNodeList filtered(const KSTopologyNodeList& nodes, Keep keep) {
    KSTopologyNodeList result;
    for (const auto& node : nodes) {
        if (keep(*node)) result.push_back(node);
    }
    return result;
}

}  // namespace

#define KS_COLLECT_TAG(tag, activeOnly)                                                                  \
    collect([](KSTopologyNodeList* list) {                                                               \
        return KSRequestTopology::matchDevicesWithTag(tag, list, -1, -1, activeOnly);                    \
    })

KSTopologyNodeList KSRequestTopology::meshelNodes() const {
    return filtered(KS_COLLECT_TAG("ssw", true),
                    [](const KSTopologyNode& n) { return n.deviceType() == KSTopologyNodeDeviceTypeMeshel; });
}

KSTopologyNodeList KSRequestTopology::pairedMeshelNodes() const {
    return filtered(KS_COLLECT_TAG("ssw", false), [](const KSTopologyNode& n) {
        if (n.deviceType() != KSTopologyNodeDeviceTypeMeshel) return false;
        const auto state = n.pairingState();
        return state == KSTopologyNodePairingStatePaired || state == KSTopologyNodePairingStateSynced;
    });
}

KSTopologyNodeList KSRequestTopology::offlineMeshelNodes() const {
    return filtered(KS_COLLECT_TAG("ssw", false), [](const KSTopologyNode& n) {
        return n.deviceType() == KSTopologyNodeDeviceTypeMeshel && !n.isActive();
    });
}

KSTopologyNodeList KSRequestTopology::allMeshelNodes() const {
    return filtered(KS_COLLECT_TAG("ssw", false),
                    [](const KSTopologyNode& n) { return n.deviceType() == KSTopologyNodeDeviceTypeMeshel; });
}

KSTopologyNodeList KSRequestTopology::skyrelNodes() const {
    return filtered(KS_COLLECT_TAG("netwwan", true),
                    [](const KSTopologyNode& n) { return n.deviceType() == KSTopologyNodeDeviceTypeSkyrel; });
}

std::shared_ptr<KSTopologyNode> KSRequestTopology::harbexNode() const {
    const auto start = root();
    if (start) {
        auto node = std::make_shared<KSTopologyNode>(start, KSTopologyNodeList{}, allVAPInterfaces());
        if (node->deviceType() == KSTopologyNodeDeviceTypeHarbex) {
            KSLogDebug("Harbex found!");
            return node;
        }
    }
    KSLogInfo("Could not find Harbex in topology");
    return nullptr;
}

KSTopologyNodeList KSRequestTopology::allConnectedDevicesForLinkType(std::uint64_t linkType) const {
    return filtered(KS_COLLECT_TAG("ipv4", true), [linkType](const KSTopologyNode& n) {
        return n.linkType() == linkType && n.name() != "harbex-nas";
    });
}

KSTopologyNodeList KSRequestTopology::allConnectedDevicesWLAN() const {
    return allConnectedDevicesForLinkType(KSTopologyNodeLinkTypeWLAN);
}

KSTopologyNodeList KSRequestTopology::allConnectedDevicesEthernet() const {
    return allConnectedDevicesForLinkType(KSTopologyNodeLinkTypeEthernet);
}

KSTopologyNodeList KSRequestTopology::otherOfflineDevices() const {
    return filtered(KS_COLLECT_TAG("ipv4", false), [](const KSTopologyNode& n) {
        return !n.isActive() && n.name() != "harbex-nas" && n.deviceType() != KSTopologyNodeDeviceTypeMeshel &&
               !n.hasInterfaceTag() && !n.hasVpnClientTag();
    });
}

KSVPNNodeList KSRequestTopology::vpnNodes() const {
    KSVPNNodeList result;
    for (const auto& node : KS_COLLECT_TAG("vpnclient", true)) {
        result.push_back(std::make_shared<KSVPNNode>(node->key(), node->vpnUsername(), node->vpnPublicIP()));
    }
    KSLogDebug("Found %lu VPN nodes", result.size());
    std::lock_guard lock(mutex_);
    cachedVPNNodes_ = result;
    return result;
}

KSVPNNodeList KSRequestTopology::cachedVPNNodes() const {
    std::lock_guard lock(mutex_);
    return cachedVPNNodes_;
}

KSTopologyNodeList KSRequestTopology::guestNodes() const {
    const auto guest = nodeForKey(std::string("guest"));
    if (!guest) {
        KSLogDebug("Could not find 'guest' node in topology, aborting");
        return {};
    }
    const auto minAddress = guest->dhcpv4ServerMinAddress();
    const auto maxAddress = guest->dhcpv4ServerMaxAddress();
    if (!minAddress || minAddress->empty() || !maxAddress || maxAddress->empty()) {
        KSLogDebug("Guest network has one or more invalid DHCP range values (min=%@, max=%@), aborting", minAddress,
                   maxAddress);
        return {};
    }
    auto result = collect([&](KSTopologyNodeList* list) {
        return matchDevicesWithIPv4RangeStart(*minAddress, *maxAddress, list, -1, -1, true);
    });
    KSLogVerbose("Found %lu matching devices", result.size());
    return result;
}

std::shared_ptr<KSTopologyNode> KSRequestTopology::nodeForKey(const std::optional<std::string>& key) const {
    if (!key || key->empty()) {
        KSLogDebug("Can't search for nil key string");
        return nullptr;
    }
    const auto found = collect([&](KSTopologyNodeList* list) { return matchDevicesWithKey(*key, list, -1, -1, false); });
    if (found.empty()) {
        KSLogInfo("Node with key %@ not found", *key);
        return nullptr;
    }
    return found.front();
}

std::shared_ptr<KSTopologyNode> KSRequestTopology::nodeForIPAddress(const std::optional<std::string>& address) const {
    if (!address || address->empty()) {
        KSLogDebug("Can't search for nil ip address string");
        return nullptr;
    }
    const auto found =
        collect([&](KSTopologyNodeList* list) { return matchActiveDevicesWithIPv4Address(*address, list, -1, -1); });
    if (found.empty()) {
        KSLogInfo("Node with ip address %@ not found", *address);
        return nullptr;
    }
    return found.front();
}

KSVAPInterfaceListRef KSRequestTopology::allVAPInterfaces() const {
    {
        std::lock_guard lock(mutex_);
        if (cachedVAPInterfaces_) return cachedVAPInterfaces_;
    }
    const auto start = root();
    if (!start) return std::make_shared<const KSVAPInterfaceList>();
    KSTopologyNodeList interfaces;
    walkTopology(start, std::make_shared<const KSVAPInterfaceList>(),
                 matchActiveDevicesWithTag("interface", &interfaces, -1, -1));
    auto list = std::make_shared<KSVAPInterfaceList>();
    std::size_t withVAPTag = 0;
    for (const auto& node : interfaces) {
        const std::string text = node->tags().value_or("");
        if (text.find("interface") == std::string::npos || text.find("vap") == std::string::npos) continue;
        ++withVAPTag;
        list->push_back(std::make_shared<KSVAPInterface>(node->key(), node->operatingFrequencyBand(), node->channel()));
    }
    KSLogDebug("Found %lu devices with 'interface' tag, of which %lu also have 'vap' tag", interfaces.size(),
               withVAPTag);
    KSLogDebug("Found %lu VAP interfaces", list->size());
    KSVAPInterfaceListRef shared = std::move(list);
    std::lock_guard lock(mutex_);
    cachedVAPInterfaces_ = shared;
    return shared;
}

}  // namespace kestrune
