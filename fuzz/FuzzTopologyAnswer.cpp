// Arbitrary bytes as the gateway's topology answer: parsing, every query of the topology call, every property
// of every node the walk meets, and the overview. Nothing may crash, hang, leak or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "model/KSTopologyNode.h"
#include "model/KSTopologyOverview.h"
#include "platform/foundation/JSON.h"
#include "requests/common/KSRequestTopology.h"

using namespace kestrune;

namespace {

void touch(const std::shared_ptr<KSTopologyNode>& node) {
    if (!node) return;
    (void)node->key(), (void)node->tags(), (void)node->name(), (void)node->macAddress(), (void)node->UUID();
    (void)node->ipv4Address(), (void)node->ipv6Address(), (void)node->linkType(), (void)node->wlanSignalQuality();
    (void)node->wlanTestSignalQuality(), (void)node->locationFinderSignalQuality(), (void)node->linkQuality();
    (void)node->deviceType(), (void)node->parentName(), (void)node->parentNodesString(), (void)node->connectedDevices();
    (void)node->meshelFirmwareVersion(), (void)node->meshelLEDBrightness(), (void)node->pairingState();
    (void)node->isActive(), (void)node->iconDeviceType(), (void)node->ethernetPort(), (void)node->wlanRange();
    (void)node->wlanSignalStrength(), (void)node->wlanChannel(), (void)node->lastConnection();
    (void)node->hasInterfaceTag(), (void)node->hasVpnClientTag(), (void)node->operatingFrequencyBand();
    (void)node->channel(), (void)node->harbexLANNode(), (void)node->vpnUsername(), (void)node->vpnPublicIP();
    (void)node->dhcpv4ServerMinAddress(), (void)node->dhcpv4ServerMaxAddress(), (void)node->description();
}

void touchAll(const KSTopologyNodeList& nodes) {
    for (const auto& node : nodes) touch(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto answer = platform::JSONSerialization::JSONObjectWithData(bytes);
    if (!answer) return 0;
    auto request = std::make_shared<KSRequestTopology>(nullptr);
    if (!answer->is_object() || !request->processResponse(*answer)) return 0;

    touchAll(request->meshelNodes());
    touchAll(request->pairedMeshelNodes());
    touchAll(request->offlineMeshelNodes());
    touchAll(request->allMeshelNodes());
    touchAll(request->skyrelNodes());
    touch(request->harbexNode());
    touchAll(request->allConnectedDevicesWLAN());
    touchAll(request->allConnectedDevicesEthernet());
    touchAll(request->otherOfflineDevices());
    (void)request->vpnNodes();
    touchAll(request->guestNodes());
    touch(request->nodeForKey("HGW"));
    touch(request->nodeForIPAddress("192.168.1.34"));
    (void)request->allVAPInterfaces();

    // Every node of the tree, whatever its tags.
    KSTopologyNodeList all;
    const KSTopologyJSONRef answerRef = request->storedResponse();
    const platform::JSON* rootNode = answerRef ? KSRequestTopology::getTopologyFromResponseDict(answerRef.get()) : nullptr;
    if (rootNode) {
        const KSTopologyJSONRef root(answerRef, rootNode);  // shares the stored answer
        KSRequestTopology::walkTopology(
            root, request->allVAPInterfaces(),
            [&all](const KSTopologyJSONRef& node, const KSTopologyNodeList& parents, std::int64_t,
                   const KSVAPInterfaceListRef& vaps) {
                if (all.size() < 10000) all.push_back(std::make_shared<KSTopologyNode>(node, parents, vaps));
                return false;
            });
    }
    touchAll(all);

    KSTopologyOverview overview(request);
    touch(overview.findTopologyNodeByKey("HGW", 0));
    touch(overview.findTopologyNodeByKey("192.168.1.34", 1));
    return 0;
}
