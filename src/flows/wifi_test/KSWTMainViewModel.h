#pragma once
// The heart of the Wi-Fi test: finds the phone's own node in the gateway's topology by the phone's Wi-Fi IPv4
// address, hands the chain from the gateway down to it to the chain rows, and rates the phone's link. Each
// outcome is applied 3 s after the answer (or 3 s after the Wi-Fi address was found missing).
//
//   auto model = KSWTMainViewModel::make(services);
//   model->onModelStateDidChange = [weakScreen] { ... reload ... };   // and the other four callbacks
//   model->performTest();              // state 1 now; 2 to 6 three seconds after the answer
//   model->cancelPerformingTest();     // cancels the lookup only; an answer already in its wait still lands
//
// Outcomes: no Wi-Fi address, a failed lookup, the phone not found or found with an unknown link: 2 (no
// connection); on Wi-Fi by the test's signal scale: 3 weak, 4 good, 5 excellent (also without a signal value);
// on Ethernet: 6 wired. A state set again to its current value calls nothing.
//
// Traps:
// - Make it with make(): the control row's callbacks hold the model weakly.
// - Every delayed step holds the model weakly: a model that is gone when its 3 s have passed does nothing;
//   so does one whose flow has ended: every wait is bound to the model's flow token, which endFlow() cancels
//   (and then no test starts either).
// - A test belongs to the flow the model was made in, also when the main screen starts it while another flow's
//   teardown pops back to it: its lookup, its wait and its analytics run in that flow's scope.
// - A failed lookup or a missing address keeps topologyNode and numberOfMeshels of the earlier test.
// - A lookup cancelled before it answered leaves the state at 1 (testing) for good unless the test is started
//   again: the main screen does so when it appears again (testInterrupted()).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/KSServicesProvider.h"
#include "flows/shared/KSOwnFlowScope.h"
#include "gateway/KSCancelToken.h"
#include "flows/wifi_test/KSWLANTestControlViewModel.h"
#include "flows/wifi_test/KSWLANTestState.h"
#include "flows/wifi_test/KSWTDeviceInfo.h"
#include "flows/wifi_test/KSTopologyViewModel.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "model/KSTopologyNode.h"

namespace kestrune {

class KSWTMainViewModel : public std::enable_shared_from_this<KSWTMainViewModel> {
    struct Token {};

public:
    /// The model with its control row wired to it.
    static std::shared_ptr<KSWTMainViewModel> make(std::shared_ptr<KSServicesProvider> services);
    KSWTMainViewModel(Token, std::shared_ptr<KSServicesProvider> services);

    /// Starts one test (state 1, then the outcome after 3 s).
    void performTest();
    /// Cancels the running lookup. A test whose lookup it stops has no outcome coming: testInterrupted()
    /// answers true until the next performTest().
    void cancelPerformingTest();
    bool testInterrupted() const { return testInterrupted_; }
    /// The flow is over: the running lookup is cancelled, an outcome still in its 3 s wait is dropped, and no
    /// test starts again.
    void endFlow();
    bool flowEnded() const { return flow_->isCancelled(); }
    /// Rates topologyNode.
    void updateModelState();
    void updateModelStateForLinkTypeWLAN();

    /// Runs `action` once on the main queue after `seconds`; it cannot be cancelled.
    static void performAfterDelay(std::int64_t seconds, std::function<void()> action);
    /// "WLANTest/ConnectionExcellent/LearnMore", ".../ConnectionGood/LearnMore", ".../ConnectionWeak/LearnMore"
    /// for 5, 4 and 3; null for every other state.
    static std::optional<std::string> learnMoreAnalyticsStateForWLANTestState(std::uint64_t state);

    const std::shared_ptr<KSServicesProvider>& services() const { return services_; }
    std::uint64_t state() const { return state_; }
    const std::shared_ptr<KSWLANTestControlViewModel>& testControlViewModel() const { return testControlViewModel_; }
    const std::shared_ptr<KSTopologyViewModel>& topologyViewModel() const { return topologyViewModel_; }
    std::string viewTitle() const;
    std::string backButtonTitle() const;

    /// The phone's node of the last lookup that answered; null when that lookup found none.
    std::shared_ptr<KSTopologyNode> topologyNode;
    /// The number of extender nodes in the last topology answer.
    std::int64_t numberOfMeshels = 0;
    std::weak_ptr<KSCancelableOperationProtocol> operationToken;

    std::function<void()> onBackDidPress;
    std::function<void(const std::shared_ptr<KSTopologyNode>& node, const std::optional<std::string>& analyticsState)>
        onLearnMoreDidPress;
    std::function<void(const std::shared_ptr<KSWTDeviceInfo>& device, const std::shared_ptr<KSWTDeviceInfo>& parent,
                       std::int64_t numberOfMeshels)>
        onShowSuggestionDidPress;
    std::function<void()> onRepeatTestAction;
    std::function<void()> onModelStateDidChange;

private:
    void setState(std::uint64_t state);
    void showNodes(const std::shared_ptr<KSTopologyNode>& node);
    /// The outcome of a test without a node: no chain, state 2.
    void showNoConnection();

    const std::shared_ptr<KSServicesProvider> services_;
    const KSOwnFlowScope flowScope_;  // the flow whose tests this model runs
    std::uint64_t state_ = KSWLANTestStateIdle;
    bool lookupRunning_ = false;
    bool testInterrupted_ = false;
    // The model's work for its flow, every outcome's wait included: cancelled when the flow ends.
    const std::shared_ptr<KSCancelToken> flow_ = std::make_shared<KSCancelToken>();
    std::shared_ptr<KSWLANTestControlViewModel> testControlViewModel_;
    std::shared_ptr<KSTopologyViewModel> topologyViewModel_;
};

}  // namespace kestrune
