/*
 * Drives the landing's state machine. An accepted request moves to loading (1) and schedules one
 * delayed topology read on the main queue, and the observer's answer or error then sets the final
 * state. setState reports each real change to stateDidChangeHandler, which the landing screen uses
 * to swap its child. make() connects the observer to the model once a shared pointer exists.
 * cancelTopologyRequest and the list's topologyRefreshDidFail are the two other ways the state
 * moves.
 */
#include "flows/extender_setup/KSMZSetupLandingViewModel.h"

#include "gateway/KSBind.h"
#include "platform/foundation/DispatchQueue.h"
#include "support/KSLogger.h"

namespace kestrune {

// Used for setState's log line. Any value outside 0–5 prints "unknown" rather than failing.
const char* stringFromKSMZSetupLandingState(std::uint64_t state) {
    switch (state) {
        case KSMZSetupLandingStateNone: return "KSMZSetupLandingStateNone";
        case KSMZSetupLandingStateLoading: return "KSMZSetupLandingStateLoading";
        case KSMZSetupLandingStateNodes: return "KSMZSetupLandingStateNodes";
        case KSMZSetupLandingStateNoMeshel: return "KSMZSetupLandingStateNoMeshel";
        case KSMZSetupLandingStateNotConnectedToWLAN: return "KSMZSetupLandingStateNotConnectedToWLAN";
        case KSMZSetupLandingStateNetworkError: return "KSMZSetupLandingStateNetworkError";
        default: return "unknown";
    }
}

std::shared_ptr<KSMZSetupLandingViewModel> KSMZSetupLandingViewModel::make(std::shared_ptr<KSServicesProvider> services) {
    auto model = std::make_shared<KSMZSetupLandingViewModel>(std::move(services));
    // setDelegate needs the model's shared pointer, and shared_from_this cannot be used inside the
    // constructor, so the wiring happens here after make_shared has returned.
    model->topologyObserver_->setDelegate(model);
    return model;
}

KSMZSetupLandingViewModel::KSMZSetupLandingViewModel(std::shared_ptr<KSServicesProvider> services)
    : services_(std::move(services)),
      topologyObserver_(std::make_shared<KSTopologyObserver>(services_ ? services_->gatewayConnector() : nullptr)) {
    topologyObserver_->setName("KSMZSetupLandingViewModel");
}

// Stops the observer as the model goes away, so no further answer is delivered for this landing.
KSMZSetupLandingViewModel::~KSMZSetupLandingViewModel() { topologyObserver_->stop(); }

void KSMZSetupLandingViewModel::requestTopologyWithLongDelay(bool longDelay) {
    // The predicate is optional: when unset, nothing is prevented. When it answers true, the state
    // stays as it is, so the shown child is not swapped for the activity screen.
    if (shouldPreventTopologyRefresh && shouldPreventTopologyRefresh()) {
        KSLogDebug("Topology refresh is prevented");
        return;
    }
    // Loading doubles as the in-flight flag, so at most one wait or read is pending. For example,
    // two appearances 0.2 s apart schedule a single read.
    if (state_ == KSMZSetupLandingStateLoading) {
        KSLogDebug("A topology request is already waiting or running");
        return;
    }
    setState(KSMZSetupLandingStateLoading);
    // Cancelling the earlier token makes any wait still pending for it ask nothing. The new token
    // takes its place.
    if (request_) request_->cancel();
    auto request = std::make_shared<KSCancelToken>();
    request_ = request;
    // A cancelled request's wait asks nothing; the read goes out in the landing's own flow, also when the landing
    // asks as it appears again under another flow's scope (a flow launched over it ending).
    auto ask = ownFlow_.bind(weak_from_this(), request, [](KSMZSetupLandingViewModel& self) {
        // Drops the read if the state left loading during the wait, for example after
        // cancelTopologyRequest reset it to 0.
        if (self.state_ != KSMZSetupLandingStateLoading) return;
        self.topologyObserver_->requestTopologyOnce();
    });
    // The delay is 0.5 s by default and 3 s when longDelay is true. Either way it runs on the main
    // queue.
    platform::DispatchQueue::main()->after(longDelay ? kLongDelay : kShortDelay, ask);
}

void KSMZSetupLandingViewModel::cancelTopologyRequest() {
    // The observer is stopped in every state. Only a loading state also drops its token and
    // resets.
    topologyObserver_->stop();
    if (state_ != KSMZSetupLandingStateLoading) return;
    // Nothing will answer the cancelled request: go back to a state that takes the next one.
    if (request_) request_->cancel();
    // Returning to 0 instead of staying at 1 is what lets the next requestTopologyWithLongDelay
    // pass its loading guard.
    setState(KSMZSetupLandingStateNone);
}

void KSMZSetupLandingViewModel::topologyObserverDidUpdateWithTopologyOverview(
    const std::shared_ptr<KSTopologyOverview>& overview) {
    // A null overview counts as having no paired extender and ends in state 3.
    nodes_ = overview ? overview->pairedMeshels() : KSTopologyNodeList{};
    // Two paired extenders give state 2; none give 3. Because every accepted request passed
    // through 1, this always changes the state and reaches the handler.
    setState(nodes_.empty() ? KSMZSetupLandingStateNoMeshel : KSMZSetupLandingStateNodes);
}

void KSMZSetupLandingViewModel::topologyObserverDidReceiveError(KSUILayerError) {
    nodes_.clear();
    // The state is chosen from the observer's own error() rather than from the argument.
    setState(topologyObserver_->error() == KSUILayerErrorNotConnectedToWLAN ? KSMZSetupLandingStateNotConnectedToWLAN
                                                                             : KSMZSetupLandingStateNetworkError);
}

void KSMZSetupLandingViewModel::topologyRefreshDidFail(KSUILayerError error) {
    // Only a list that is actually shown (state 2) moves to an error. In any other state, such as
    // loading, the landing's own answer decides.
    if (state_ != KSMZSetupLandingStateNodes) return;
    nodes_.clear();
    setState(error == KSUILayerErrorNotConnectedToWLAN ? KSMZSetupLandingStateNotConnectedToWLAN
                                                        : KSMZSetupLandingStateNetworkError);
}

void KSMZSetupLandingViewModel::setState(std::uint64_t state) {
    // Repeats are dropped: for example, two network errors in a row are reported once, as 5.
    if (state == state_) return;
    KSLogDebug("Landing state %@ -> %@", stringFromKSMZSetupLandingState(state_), stringFromKSMZSetupLandingState(state));
    state_ = state;
    if (stateDidChangeHandler) {
        // keep holds the model alive while the handler runs, in case the handler releases the last
        // outside reference. The copy lets the handler reassign stateDidChangeHandler without
        // destroying the running function.
        auto keep = shared_from_this();
        auto handler = stateDidChangeHandler;
        handler(state);
    }
}

}  // namespace kestrune
