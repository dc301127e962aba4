#include "flows/extender_config/details/KSMZTopologyNodeDetailsContainerViewModel.h"

#include "model/KSTopologyOverview.h"

namespace kestrune {

namespace {

std::shared_ptr<KSTopologyObserver> makeContainerObserver(const std::shared_ptr<KSServicesProvider>& services) {
    if (!services) return nullptr;
    auto observer = std::make_shared<KSTopologyObserver>(services->gatewayConnector());
    observer->setName("KSMZTopologyNodeDetailsContainerViewModel");
    return observer;
}

}  // namespace

std::shared_ptr<KSMZTopologyNodeDetailsContainerViewModel> KSMZTopologyNodeDetailsContainerViewModel::make(
    std::shared_ptr<KSTopologyNode> node, std::shared_ptr<KSServicesProvider> services) {
    auto model = std::make_shared<KSMZTopologyNodeDetailsContainerViewModel>(Token{}, std::move(node), std::move(services));
    if (model->topologyObserver_) model->topologyObserver_->setDelegate(model);
    return model;
}

KSMZTopologyNodeDetailsContainerViewModel::KSMZTopologyNodeDetailsContainerViewModel(
    Token, std::shared_ptr<KSTopologyNode> node, std::shared_ptr<KSServicesProvider> services)
    : node(std::move(node)), services_(std::move(services)), topologyObserver_(makeContainerObserver(services_)),
      polling_(topologyObserver_) {
    mode_ = this->node ? modeForNode(*this->node) : KSMZTopologyNodeDetailsContainerModeOnline;
}

KSMZTopologyNodeDetailsContainerViewModel::~KSMZTopologyNodeDetailsContainerViewModel() {
    if (topologyObserver_) topologyObserver_->stop();
}

std::uint64_t KSMZTopologyNodeDetailsContainerViewModel::modeForNode(const KSTopologyNode& node) {
    return 2 - (node.isActive() ? 1 : 0);
}

void KSMZTopologyNodeDetailsContainerViewModel::nodeLost() {
    if (polling_.isClosed()) return;  // already lost, or the flow is leaving
    polling_.close();
    if (onNodeError) {
        auto callback = onNodeError;
        callback();
    }
}

void KSMZTopologyNodeDetailsContainerViewModel::topologyObserverDidUpdateWithTopologyOverview(
    const std::shared_ptr<KSTopologyOverview>& overview) {
    if (polling_.isClosed()) return;
    auto self = shared_from_this();
    auto found = overview && node ? overview->findTopologyNodeByKey(node->key(), KSTopologyNodeKeyTypeNodeKey) : nullptr;
    if (!found) return nodeLost();
    if (found != node) {
        node = found;
        if (onNodeUpdated) onNodeUpdated(found);
    }
    const auto mode = modeForNode(*found);
    if (mode != mode_) {
        mode_ = mode;
        if (onViewModeDidChange) onViewModeDidChange(mode);
    }
}

void KSMZTopologyNodeDetailsContainerViewModel::topologyObserverDidReceiveError(KSUILayerError) { nodeLost(); }

}  // namespace kestrune
