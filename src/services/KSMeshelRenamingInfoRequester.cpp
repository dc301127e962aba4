/*
 * Reads the current name of one extender for a renaming offer. It asks the shared node requester
 * for one topology node by node key and turns the answer into a KSMeshelRenamingInfo. It reports
 * null instead of an error when the requester is missing, the lookup fails, or no info can be
 * built.
 */
#include "services/KSMeshelRenamingInfoRequester.h"

#include "services/KSTopologyNodeRequester.h"
#include "support/KSLogger.h"

namespace kestrune {

KSMeshelRenamingInfoRequester::KSMeshelRenamingInfoRequester(
    std::shared_ptr<KSTopologyNodeRequester> topologyNodeRequester)
    : topologyNodeRequester_(std::move(topologyNodeRequester)) {}

void KSMeshelRenamingInfoRequester::requestNameForMeshelWithNodeKey(std::optional<std::string> nodeKey,
                                                                    CompletionHandler completionHandler) {
    // Without a node requester no cycle is queued, but the completion still gets null so the
    // caller is not left waiting.
    if (!topologyNodeRequester_) {
        if (completionHandler) completionHandler(nullptr);
        return;
    }
    topologyNodeRequester_->requestNodeWithKey(
        std::move(nodeKey), KSTopologyNodeKeyTypeNodeKey,
        [completionHandler](const std::shared_ptr<KSTopologyNode>& node, std::uint64_t) {
            auto info = KSMeshelRenamingInfo::withTopologyNode(node);
            if (!info) KSLogInfo("Could not read the Meshel's name");
            if (completionHandler) completionHandler(info);
        },
        [completionHandler](KSUILayerError error) {
            KSLogInfo("Could not read the Meshel's name: %@", stringFromKSUILayerError(error));
            if (completionHandler) completionHandler(nullptr);
        });
}

}  // namespace kestrune
