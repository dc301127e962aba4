#include "services/KSMeshelInfoProvider.h"

#include "services/KSTopologyDiscoverer.h"
#include "support/KSLogger.h"

namespace kestrune {

KSMeshelInfoProvider::KSMeshelInfoProvider(std::shared_ptr<KSTopologyDiscoverer> topologyDiscoverer)
    : topologyDiscoverer_(std::move(topologyDiscoverer)) {}

void KSMeshelInfoProvider::requestInfoWithCompletionHandler(CompletionHandler completionHandler) {
    if (!topologyDiscoverer_) {
        if (completionHandler) completionHandler({});
        return;
    }
    topologyDiscoverer_->discoverNodesWithSuccessHandler(
        [completionHandler](const std::shared_ptr<KSTopologyOverview>& overview) {
            const auto info = mapTopologyNodesToMeshelInfo(overview ? overview->pairedMeshels() : KSTopologyNodeList{});
            KSLogDebug("Found %lu paired Meshels", info.size());
            if (completionHandler) completionHandler(info);
        },
        [completionHandler](KSUILayerError error) {
            KSLogInfo("Could not retrieve Meshel info: %@", stringFromKSUILayerError(error));
            if (completionHandler) completionHandler({});
        });
}

std::vector<KSMeshelInfo> KSMeshelInfoProvider::mapTopologyNodesToMeshelInfo(const KSTopologyNodeList& nodes) {
    std::vector<KSMeshelInfo> result;
    result.reserve(nodes.size());
    for (const auto& node : nodes) {
        if (!node) continue;
        const bool good = node->isActive() && node->linkQuality() != KSTopologyNodeLinkQualityPoor;
        result.emplace_back(node->name().value_or(""), good ? KSMeshelInfoLinkQualityGood : KSMeshelInfoLinkQualityPoor);
    }
    return result;
}

}  // namespace kestrune
