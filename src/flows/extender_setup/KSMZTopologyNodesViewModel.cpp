/*
 * Keeps one descriptor per paired extender, first from the nodes it is made with and then from
 * each observer answer. Model changes go to onModelDidChange. An empty answer and a failed refresh
 * go to the weak delegate. The screen starts and stops the observer as it appears and disappears,
 * and the destructor stops it as well.
 */
#include "flows/extender_setup/KSMZTopologyNodesViewModel.h"

#include "support/KSLogger.h"

namespace kestrune {

std::shared_ptr<KSMZTopologyNodesViewModel> KSMZTopologyNodesViewModel::make(const KSTopologyNodeList& nodes,
                                                                             std::shared_ptr<KSServicesProvider> services) {
    auto model = std::make_shared<KSMZTopologyNodesViewModel>(nodes, std::move(services));
    // The observer reports through a weak reference, so it can only be given the model once
    // make_shared has produced it.
    model->topologyObserver_->setDelegate(model);
    return model;
}

KSMZTopologyNodesViewModel::KSMZTopologyNodesViewModel(const KSTopologyNodeList& nodes,
                                                       std::shared_ptr<KSServicesProvider> services)
    : services_(std::move(services)),
      topologyObserver_(std::make_shared<KSTopologyObserver>(services_ ? services_->gatewayConnector() : nullptr)) {
    topologyObserver_->setName("KSMZTopologyNodesViewModel");
    // The initial rows follow the order of the given list.
    for (const auto& node : nodes) nodeDescriptors.push_back(std::make_shared<KSTopologyNodeDescriptor>(node));
}

KSMZTopologyNodesViewModel::~KSMZTopologyNodesViewModel() { topologyObserver_->stop(); }

void KSMZTopologyNodesViewModel::startRefreshingOfTopology(bool skipInitialRequest) {
    topologyObserver_->startReceivingUpdatesBySkippingInitialRequest(skipInitialRequest);
}

void KSMZTopologyNodesViewModel::cancelRefreshingOfTopology() { topologyObserver_->stop(); }

std::shared_ptr<KSTopologyNodeDescriptor> KSMZTopologyNodesViewModel::topologyNodeDescriptorForNodeIndex(
    std::int64_t index) const {
    // Any index outside 0 to count − 1, negative ones included, returns null instead of reading
    // past the vector.
    if (index < 0 || index >= nodesCount()) return nullptr;
    return nodeDescriptors[static_cast<std::size_t>(index)];
}

void KSMZTopologyNodesViewModel::topologyObserverDidUpdateWithTopologyOverview(
    const std::shared_ptr<KSTopologyOverview>& overview) {
    // keep holds the model through the delegate call and the change callback, either of which may
    // drop the screen's or the coordinator's reference.
    auto keep = shared_from_this();
    // Clearing drops any renames made through row completions: the new descriptors carry the
    // gateway's names.
    nodeDescriptors.clear();
    if (overview) {
        for (const auto& node : overview->pairedMeshels())
            nodeDescriptors.push_back(std::make_shared<KSTopologyNodeDescriptor>(node));
    }
    if (nodeDescriptors.empty()) {
        KSLogDebug("No paired extender left");
        // The observer is stopped before the delegate hears of the empty list, as the delegate's
        // contract states. modelDidChange still runs afterwards, so the screen clears its rows.
        topologyObserver_->stop();
        if (auto owner = delegate.lock()) owner->mzTopologyNodesEmptyListOfNodes();
    }
    modelDidChange();
}

void KSMZTopologyNodesViewModel::topologyObserverDidReceiveError(KSUILayerError error) {
    KSLogDebug("Topology error %@", stringFromKSUILayerError(error));
    // An empty list here would claim that no extender is paired: the rows stay and the landing shows its error.
    auto keep = shared_from_this();
    // The rows are left as they were. Only the delegate is told, so the landing can swap the list
    // for its error screen.
    if (auto owner = delegate.lock()) owner->mzTopologyNodesRefreshDidFail(error);
}

void KSMZTopologyNodesViewModel::modelDidChange() {
    if (!onModelDidChange) return;
    // Calling a copy lets the callback reassign onModelDidChange during the call.
    auto callback = onModelDidChange;
    callback();
}

}  // namespace kestrune
