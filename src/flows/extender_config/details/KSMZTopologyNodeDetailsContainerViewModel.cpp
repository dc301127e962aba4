#include "flows/extender_config/details/KSMZTopologyNodeDetailsContainerViewModel.h"

#include "model/KSTopologyOverview.h"

namespace kestrune {

std::shared_ptr<KSMZTopologyNodeDetailsContainerViewModel> KSMZTopologyNodeDetailsContainerViewModel::make(
    std::shared_ptr<KSTopologyNode> node, std::shared_ptr<KSServicesProvider> services) {
    auto model = std::make_shared<KSMZTopologyNodeDetailsContainerViewModel>(Token{}, std::move(node), std::move(services));
    if (model->topologyObserver_) model->topologyObserver_->setDelegate(model);
    return model;
}

KSMZTopologyNodeDetailsContainerViewModel::KSMZTopologyNodeDetailsContainerViewModel(
    Token, std::shared_ptr<KSTopologyNode> node, std::shared_ptr<KSServicesProvider> services)
    : node(std::move(node)), services_(std::move(services)) {
    mode_ = this->node ? modeForNode(*this->node) : KSMZTopologyNodeDetailsContainerModeOnline;
    if (services_) {
        topologyObserver_ = std::make_shared<KSTopologyObserver>(services_->gatewayConnector());
        topologyObserver_->setName("KSMZTopologyNodeDetailsContainerViewModel");
    }
}

KSMZTopologyNodeDetailsContainerViewModel::~KSMZTopologyNodeDetailsContainerViewModel() {
    if (topologyObserver_) topologyObserver_->stop();
}

std::uint64_t KSMZTopologyNodeDetailsContainerViewModel::modeForNode(const KSTopologyNode& node) {
    return 2 - (node.isActive() ? 1 : 0);
}

void KSMZTopologyNodeDetailsContainerViewModel::startIfAllowed() {
    if (visible_ && holds_ == 0 && !lost_ && topologyObserver_)
        topologyObserver_->startReceivingUpdatesBySkippingInitialRequest(true);
}

void KSMZTopologyNodeDetailsContainerViewModel::scheduleTopologyUpdate() {
    visible_ = true;
    startIfAllowed();
}

void KSMZTopologyNodeDetailsContainerViewModel::stopTopologyUpdate() {
    visible_ = false;
    if (topologyObserver_) topologyObserver_->stop();
}

void KSMZTopologyNodeDetailsContainerViewModel::holdTopologyUpdates() {
    ++holds_;
    if (topologyObserver_) topologyObserver_->stop();
}

void KSMZTopologyNodeDetailsContainerViewModel::releaseTopologyUpdates() {
    if (holds_ > 0) --holds_;
    startIfAllowed();
}

void KSMZTopologyNodeDetailsContainerViewModel::nodeLost() {
    lost_ = true;
    if (topologyObserver_) topologyObserver_->stop();
    if (onNodeError) {
        auto callback = onNodeError;
        callback();
    }
}

void KSMZTopologyNodeDetailsContainerViewModel::topologyObserverDidUpdateWithTopologyOverview(
    const std::shared_ptr<KSTopologyOverview>& overview) {
    if (lost_) return;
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
