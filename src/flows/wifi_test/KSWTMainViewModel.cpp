#include "flows/wifi_test/KSWTMainViewModel.h"

#include "gateway/KSBind.h"
#include "gateway/KSNetwork.h"
#include "model/KSTopologyOverview.h"
#include "platform/foundation/DispatchQueue.h"
#include "services/KSTopologyNodeRequester.h"
#include "support/KSLogger.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

std::shared_ptr<KSWTMainViewModel> KSWTMainViewModel::make(std::shared_ptr<KSServicesProvider> services) {
    auto model = std::make_shared<KSWTMainViewModel>(Token{}, std::move(services));
    std::weak_ptr<KSWTMainViewModel> weak = model;
    model->testControlViewModel_->onPerformTestDidPress = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->onRepeatTestAction) self->onRepeatTestAction();
        self->performTest();
    };
    model->testControlViewModel_->onLearnMoreDidPress = [weak] {
        auto self = weak.lock();
        if (!self || !self->topologyNode) return;
        if (self->onLearnMoreDidPress)
            self->onLearnMoreDidPress(self->topologyNode, learnMoreAnalyticsStateForWLANTestState(self->state_));
    };
    return model;
}

KSWTMainViewModel::KSWTMainViewModel(Token, std::shared_ptr<KSServicesProvider> services)
    : services_(std::move(services)),
      testControlViewModel_(std::make_shared<KSWLANTestControlViewModel>(KSWLANTestStateIdle)),
      topologyViewModel_(std::make_shared<KSTopologyViewModel>(
          services_ ? std::optional<std::string>(services_->gatewayConnector()->gatewayName()) : std::nullopt)) {}

std::string KSWTMainViewModel::viewTitle() const {
    return KSCommonViewControllersFactory::localizedString("wlanTestVCTitle");
}

std::string KSWTMainViewModel::backButtonTitle() const {
    return KSCommonViewControllersFactory::localizedString("txtBack");
}

void KSWTMainViewModel::setState(std::uint64_t state) {
    if (state == state_) return;
    state_ = state;
    testControlViewModel_->setState(state);
    if (onModelStateDidChange) onModelStateDidChange();
}

void KSWTMainViewModel::performAfterDelay(std::int64_t seconds, std::function<void()> action) {
    if (!action) return;
    platform::DispatchQueue::main()->after(static_cast<platform::TimeInterval>(seconds), std::move(action));
}

std::optional<std::string> KSWTMainViewModel::learnMoreAnalyticsStateForWLANTestState(std::uint64_t state) {
    switch (state) {
        case KSWLANTestStateConnectionExcellent: return std::string("WLANTest/ConnectionExcellent/LearnMore");
        case KSWLANTestStateConnectionGood: return std::string("WLANTest/ConnectionGood/LearnMore");
        case KSWLANTestStateConnectionWeak: return std::string("WLANTest/ConnectionWeak/LearnMore");
        default: return std::nullopt;
    }
}

void KSWTMainViewModel::performTest() {
    if (flow_->isCancelled()) return;
    // The screen may ask while another flow's teardown pops back to it: the test belongs to this model's flow.
    KSOwnFlowScope::Entered entered(flowScope_);
    testInterrupted_ = false;
    topologyViewModel_->resetModel();
    setState(KSWLANTestStateTesting);
    const auto address = KSNetwork::getLocalWifiIPWithFilterIPV4(true);
    if (!address) {
        performAfterDelay(3, ks_bindWeak(weak_from_this(), flow_, [](KSWTMainViewModel& self) {
                              KSLogDebug("Couldn't get local IP address");
                              self.showNoConnection();
                          }));
        return;
    }
    auto requester = services_ ? services_->topologyNodeRequester() : nullptr;
    if (!requester) return;
    lookupRunning_ = true;
    operationToken = requester->requestNodeWithKey(
        address, KSTopologyNodeKeyTypeIPv4Address, false,
        ks_bindWeak(weak_from_this(),
                    [](KSWTMainViewModel& self, const std::shared_ptr<KSTopologyNode>& node, std::uint64_t meshelCount) {
                        self.lookupRunning_ = false;
                        performAfterDelay(3, ks_bindWeak(self.weak_from_this(), self.flow_,
                                                         [node, meshelCount](KSWTMainViewModel& self) {
                                                             self.numberOfMeshels = static_cast<std::int64_t>(meshelCount);
                                                             self.topologyNode = node;
                                                             self.showNodes(node);
                                                             self.updateModelState();
                                                         }));
                    }),
        ks_bindWeak(weak_from_this(), [](KSWTMainViewModel& self, KSUILayerError) {
            self.lookupRunning_ = false;
            performAfterDelay(3, ks_bindWeak(self.weak_from_this(), self.flow_,
                                             [](KSWTMainViewModel& self) { self.showNoConnection(); }));
        }));
}

void KSWTMainViewModel::showNoConnection() {
    topologyViewModel_->updateModelWithNodes({});
    setState(KSWLANTestStateNoConnection);
}

void KSWTMainViewModel::showNodes(const std::shared_ptr<KSTopologyNode>& node) {
    KSTopologyNodeList chain;
    if (node) {
        chain = node->parentNodes();
        chain.push_back(node);
    }
    topologyViewModel_->updateModelWithNodes(chain);
}

void KSWTMainViewModel::cancelPerformingTest() {
    if (auto token = operationToken.lock()) token->cancel();
    operationToken.reset();
    // An answer already in its 3 s wait still lands; a lookup stopped before answering gives no outcome.
    if (lookupRunning_) testInterrupted_ = true;
    lookupRunning_ = false;
}

void KSWTMainViewModel::endFlow() {
    flow_->cancel();
    cancelPerformingTest();
    testInterrupted_ = false;
}

void KSWTMainViewModel::updateModelState() {
    if (!topologyNode) {
        KSLogDebug("Couldn't find a node by IPv4 address");
        setState(KSWLANTestStateNoConnection);
        return;
    }
    switch (topologyNode->linkType()) {
        case KSTopologyNodeLinkTypeWLAN: updateModelStateForLinkTypeWLAN(); break;
        case KSTopologyNodeLinkTypeEthernet: setState(KSWLANTestStateWired); break;
        default:
            KSLogDebug("Topology node has unknown link type");
            setState(KSWLANTestStateNoConnection);
            break;
    }
}

void KSWTMainViewModel::updateModelStateForLinkTypeWLAN() {
    if (!topologyNode) return;
    switch (topologyNode->wlanTestSignalQuality()) {
        case 2: setState(KSWLANTestStateConnectionGood); break;
        case 3: setState(KSWLANTestStateConnectionWeak); break;
        default: setState(KSWLANTestStateConnectionExcellent); break;
    }
}

}  // namespace kestrune
