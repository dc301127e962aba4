/*
 * Tracks the gateway's pairing progress as a small state machine. updateState cancels earlier
 * runs, resets the state and the MAC address, and queues one KSMZPairingListenerOperation whose
 * event and failure callbacks come back into handleEvent and handleFailure. handleEvent maps each
 * event to a state with pairingServiceStateForPairingEvent and applies it only if canMoveToState
 * allows it. handleFailure sets an error state without that check. setState is the one place that
 * stores state_ and notifies onStateChanged.
 */
#include "services/pairing/KSMZPairingListenerService.h"

#include "gateway/KSBind.h"
#include "gateway/KSGatewayConnector.h"
#include "services/pairing/KSMZPairingListenerOperation.h"
#include "support/KSLogger.h"

namespace kestrune {

namespace {
// Log helper: a value outside the enum prints as "(null)" instead of failing.
std::string nameOf(std::uint64_t state) {
    return KSMZPairingListenerService::pairingServiceStateToString(state).value_or("(null)");
}
}  // namespace

KSMZPairingListenerService::KSMZPairingListenerService(std::shared_ptr<KSGatewayConnector> connector)
    : connector_(std::move(connector)) {
    operationQueue_.setName("KSMZPairingListenerService");
    // One operation at a time, so a replaced run and its successor never listen concurrently.
    operationQueue_.setMaxConcurrentOperationCount(1);
}

std::optional<std::string> KSMZPairingListenerService::pairingServiceStateToString(std::uint64_t state) {
    switch (state) {
        case KSMZPairingServiceStateUnknown: return "KSMZPairingServiceStateUnknown";
        case KSMZPairingServiceStateIdle: return "KSMZPairingServiceStateIdle";
        case KSMZPairingServiceStatePairing: return "KSMZPairingServiceStatePairing";
        case KSMZPairingServiceStatePaired: return "KSMZPairingServiceStatePaired";
        case KSMZPairingServiceStateTimeout: return "KSMZPairingServiceStateTimeout";
        case KSMZPairingServiceStateErrorWrongWLAN: return "KSMZPairingServiceStateErrorWrongWLAN";
        case KSMZPairingServiceStateErrorNetwork: return "KSMZPairingServiceStateErrorNetwork";
        default: return std::nullopt;
    }
}

std::uint64_t KSMZPairingListenerService::pairingServiceStateForPairingEvent(
    const std::shared_ptr<KSEventSAHPairing>& event) {
    if (!event) return KSMZPairingServiceStateIdle;
    switch (event->pairingEventType()) {
        case KSEventSAHPairingTypeFinishedTimeout: return KSMZPairingServiceStateTimeout;
        case KSEventSAHPairingTypeFinishedPaired: return KSMZPairingServiceStatePaired;
        default: return KSMZPairingServiceStatePairing;
    }
}

// Example: from Pairing, a null event maps to Idle, which needs Unknown, so it is skipped, while
// Paired or Timeout pass. Once Paired, only an Unknown target (default branch) is accepted, so
// later events of the same run cannot move the state.
bool KSMZPairingListenerService::canMoveToState(std::uint64_t target) const {
    switch (target) {
        case KSMZPairingServiceStatePaired:
        case KSMZPairingServiceStateTimeout:
        case KSMZPairingServiceStateErrorWrongWLAN:
        case KSMZPairingServiceStateErrorNetwork:
            return state_ == KSMZPairingServiceStateUnknown || state_ == KSMZPairingServiceStateIdle ||
                   state_ == KSMZPairingServiceStatePairing;
        case KSMZPairingServiceStatePairing:
            return state_ == KSMZPairingServiceStateUnknown || state_ == KSMZPairingServiceStateIdle;
        case KSMZPairingServiceStateIdle:
            return state_ == KSMZPairingServiceStateUnknown;
        default:
            return true;  // Unknown, and any value above the table
    }
}

void KSMZPairingListenerService::setState(std::uint64_t state) {
    // An equal state returns before notifying, so updateState's reset to Unknown fires the
    // callback only when the state was not already Unknown.
    if (state == state_) return;
    state_ = state;
    if (onStateChanged) {
        auto callback = onStateChanged;  // the callback may replace or clear itself
        callback(state);
    }
}

std::shared_ptr<KSCancelableOperationProtocol> KSMZPairingListenerService::updateState() {
    operationQueue_.cancelAllOperations();  // an earlier run's late answers are dropped by its cancelled flag
    setState(KSMZPairingServiceStateUnknown);
    macAddressOfPairedDevice_.reset();
    KSLogDebug("pairing: start updating state");
    // weak_from_this is empty unless the service is owned by a shared_ptr; the callbacks are bound
    // to weakSelf rather than to a strong pointer to the service.
    auto weakSelf = weak_from_this();
    auto operation = std::make_shared<KSMZPairingListenerOperation>(
        connector_,
        ks_bindWeak(weakSelf, [](KSMZPairingListenerService& self, const std::shared_ptr<KSEventSAHPairing>& event) {
            self.handleEvent(event);
        }),
        ks_bindWeak(weakSelf, [](KSMZPairingListenerService& self, KSUILayerError error) { self.handleFailure(error); }));
    operationQueue_.addOperation(operation);
    return operation;
}

void KSMZPairingListenerService::stop() {
    KSLogDebug("stop updating pairing state");
    operationQueue_.cancelAllOperations();
}

void KSMZPairingListenerService::handleEvent(const std::shared_ptr<KSEventSAHPairing>& event) {
    const auto newState = pairingServiceStateForPairingEvent(event);
    if (!canMoveToState(newState)) {
        KSLogDebug("pairing: skip moving from state: %@ to state: %@", nameOf(state_), nameOf(newState));
        return;
    }
    KSLogDebug("pairing: moving from state: %@ to state: %@", nameOf(state_), nameOf(newState));
    // Paired is reached only from a non-null event, so the event check just guards the
    // dereference.
    if (newState == KSMZPairingServiceStatePaired && event) {
        // Stored before the change is announced, so that a watcher of the state reads it.
        macAddressOfPairedDevice_ = event->macAddress();
        KSLogDebug("pairing: Meshel MAC address: %@", macAddressOfPairedDevice_);
    }
    setState(newState);
}

void KSMZPairingListenerService::handleFailure(KSUILayerError error) {
    // Not checked by canMoveToState: a failure replaces any state, Paired included.
    // KSUILayerErrorNotConnectedToWLAN gives ErrorWrongWLAN; every other error gives ErrorNetwork.
    setState(error == KSUILayerErrorNotConnectedToWLAN ? KSMZPairingServiceStateErrorWrongWLAN
                                                       : KSMZPairingServiceStateErrorNetwork);
}

}  // namespace kestrune
