#pragma once
// The host's question for the paired extenders with their link quality: one topology cycle through the
// discoverer, answered with one KSMeshelInfo per paired extender (online or not), in topology order.
//
//   provider->requestInfoWithCompletionHandler([](const std::vector<KSMeshelInfo>& extenders) { ... });
//
// It never fails: when the gateway cannot be read the completion receives an empty list. An offline extender
// counts as poor. The completion runs on the main thread; there is nothing to cancel.
#include <functional>
#include <memory>
#include <vector>

#include "model/KSMeshelInfo.h"
#include "model/KSTopologyNode.h"

namespace kestrune {

class KSTopologyDiscoverer;

class KSMeshelInfoProvider {
public:
    using CompletionHandler = std::function<void(const std::vector<KSMeshelInfo>& meshels)>;

    explicit KSMeshelInfoProvider(std::shared_ptr<KSTopologyDiscoverer> topologyDiscoverer);

    void requestInfoWithCompletionHandler(CompletionHandler completionHandler);
    /// One value per node: the node's name ("" when none) and good (0) when the node is online and its link
    /// quality is not poor, else poor (1).
    static std::vector<KSMeshelInfo> mapTopologyNodesToMeshelInfo(const KSTopologyNodeList& nodes);

    const std::shared_ptr<KSTopologyDiscoverer>& topologyDiscoverer() const { return topologyDiscoverer_; }

private:
    const std::shared_ptr<KSTopologyDiscoverer> topologyDiscoverer_;
};

}  // namespace kestrune
