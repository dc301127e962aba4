#pragma once
// The state of the extender setup landing: it reads the gateway's topology once, after a short (0.5 s) or a
// long (3 s) wait, and turns the answer into a landing state that the landing screen turns into its one child
// screen (activity, paired-extender list, intro or error screen).
//
//   auto model = KSMZSetupLandingViewModel::make(services);
//   model->shouldPreventTopologyRefresh = [weakCoordinator] { ... };   // before the first request
//   model->stateDidChangeHandler = [weakScreen](std::uint64_t state) { ... };
//   model->requestTopologyWithLongDelay(false);   // state 1 now, one topology call 0.5 s later
//
// States: 0 none, 1 loading, 2 paired extenders, 3 no extender, 4 not connected to the Wi-Fi, 5 network error.
// Every accepted request passes through 1, so the child screen is built anew with each answer.
//
// Traps:
// - A request while one is waiting or running (state 1), or while shouldPreventTopologyRefresh answers true,
//   does nothing.
// - cancelTopologyRequest() stops the observer and, when a request was waiting or running, drops it and goes
//   back to state 0: the next appearance asks again. The late answer of a cancelled request never arrives (the
//   observer is stopped), and a wait whose request was cancelled asks nothing: the wait is bound to its token
//   and to the model (held weakly), and the read it makes belongs to the flow that asked for it.
// - The handler is called only when the state changes.
// - Besides its own answers, a failed refresh of the paired-extender list moves the landing from state 2 to its
//   error state (topologyRefreshDidFail), so a failure is never shown as a list.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/KSServicesProvider.h"
#include "flows/shared/KSOwnFlowScope.h"
#include "gateway/KSCancelToken.h"
#include "model/KSTopologyNode.h"
#include "services/KSTopologyObserver.h"

namespace kestrune {

enum KSMZSetupLandingState : std::uint64_t {
    KSMZSetupLandingStateNone = 0,
    KSMZSetupLandingStateLoading = 1,
    KSMZSetupLandingStateNodes = 2,
    KSMZSetupLandingStateNoMeshel = 3,
    KSMZSetupLandingStateNotConnectedToWLAN = 4,
    KSMZSetupLandingStateNetworkError = 5,
};

const char* stringFromKSMZSetupLandingState(std::uint64_t state);

class KSMZSetupLandingViewModel : public KSTopologyObserverProtocol,
                                  public std::enable_shared_from_this<KSMZSetupLandingViewModel> {
public:
    static constexpr double kShortDelay = 0.5;
    static constexpr double kLongDelay = 3.0;

    /// Use make(): the observer reports to the model through a weak reference.
    static std::shared_ptr<KSMZSetupLandingViewModel> make(std::shared_ptr<KSServicesProvider> services);
    explicit KSMZSetupLandingViewModel(std::shared_ptr<KSServicesProvider> services);
    ~KSMZSetupLandingViewModel() override;

    void requestTopologyWithLongDelay(bool longDelay);
    void cancelTopologyRequest();

    void topologyObserverDidUpdateWithTopologyOverview(const std::shared_ptr<KSTopologyOverview>& overview) override;
    void topologyObserverDidReceiveError(KSUILayerError error) override;
    /// The paired-extender list could not refresh itself: while the list is shown (state 2), the landing moves to
    /// the error state of `error` (4 not on the Wi-Fi, 5 otherwise) and empties `nodes`; otherwise nothing.
    void topologyRefreshDidFail(KSUILayerError error);

    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state);
    /// The paired extenders of the last answer; empty after an error.
    const KSTopologyNodeList& nodes() const { return nodes_; }
    const std::shared_ptr<KSTopologyObserver>& topologyObserver() const { return topologyObserver_; }

    std::function<void(std::uint64_t)> stateDidChangeHandler;
    std::function<bool()> shouldPreventTopologyRefresh;

private:
    const std::shared_ptr<KSServicesProvider> services_;
    const std::shared_ptr<KSTopologyObserver> topologyObserver_;
    std::uint64_t state_ = KSMZSetupLandingStateNone;
    KSTopologyNodeList nodes_;
    // The accepted request in its wait; cancelled by cancelTopologyRequest and by the next accepted request.
    std::shared_ptr<KSCancelToken> request_;
    const KSOwnFlowScope ownFlow_;  // the flow whose landing this is: its reads go out in it, whoever asks
};

}  // namespace kestrune
