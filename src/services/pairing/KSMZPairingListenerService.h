#pragma once
// Follows the gateway's pairing events during interactive pairing: a small state machine fed by one listening
// run on the event channel (KSMZPairingListenerOperation) on its own serial queue. One service per client,
// made by the services provider (`mzPairingListener`); the interactive pairing screen starts, reads and stops it.
//
//   auto listener = services->mzPairingListener();
//   auto run = listener->updateState();              // (re)start: earlier runs cancelled, state Unknown
//   listener->onStateChanged = [](std::uint64_t state) { ... };
//   listener->state();                                // Pairing once the gateway is ready to pair
//   listener->macAddressOfPairedDevice();             // set on Paired
//   run->cancel();                                    // stops that run only (a later updateState's goes on)
//
// States move only forward within one run (canMoveToState): Unknown -> Idle (an answer without events) ->
// Pairing ("Started") -> Paired or Timeout (final until the next updateState). A failed poll moves any state
// to ErrorWrongWLAN or ErrorNetwork and ends the run.
//
// Main thread only (the queue runs the operation's start on its own thread; every answer, state change and
// callback comes back on the main thread).
//
// Each run is its own cancel token: its answers reach the state only while it is not cancelled (a run that a later
// updateState replaced is cancelled, and its late answers are dropped).
//
// Trap: stop() stops whatever run is current; a screen that may be released after a newer screen started
// listening cancels its own run instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSRequestEventChannel.h"
#include "platform/foundation/OperationQueue.h"

namespace kestrune {

class KSGatewayConnector;

enum KSMZPairingServiceState : std::uint64_t {
    KSMZPairingServiceStateUnknown = 0,
    KSMZPairingServiceStateIdle = 1,
    KSMZPairingServiceStatePairing = 2,
    KSMZPairingServiceStatePaired = 3,
    KSMZPairingServiceStateTimeout = 4,
    KSMZPairingServiceStateErrorWrongWLAN = 5,
    KSMZPairingServiceStateErrorNetwork = 6,
};

class KSMZPairingListenerService : public std::enable_shared_from_this<KSMZPairingListenerService> {
public:
    explicit KSMZPairingListenerService(std::shared_ptr<KSGatewayConnector> connector);

    /// The state's name for log lines; null for a value outside 0 to 6.
    static std::optional<std::string> pairingServiceStateToString(std::uint64_t state);
    /// Null (an answer without events) -> Idle; time-out -> Timeout; paired -> Paired; any other -> Pairing.
    static std::uint64_t pairingServiceStateForPairingEvent(const std::shared_ptr<KSEventSAHPairing>& event);
    bool canMoveToState(std::uint64_t state) const;

    /// Starts (or restarts) listening: cancels every queued run, state Unknown, no MAC address, one new run.
    /// Answers the run, whose cancel stops it (and only it); keep it weakly.
    std::shared_ptr<KSCancelableOperationProtocol> updateState();
    /// Cancels every queued run; the state and the MAC address stay.
    void stop();

    std::uint64_t state() const { return state_; }
    /// Stores a new state and tells onStateChanged; the same state again changes nothing.
    void setState(std::uint64_t state);
    const std::optional<std::string>& macAddressOfPairedDevice() const { return macAddressOfPairedDevice_; }

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }
    platform::OperationQueue& operationQueue() { return operationQueue_; }

    /// Called after each real change of the state, with the new state; may be null.
    std::function<void(std::uint64_t state)> onStateChanged;

private:
    void handleEvent(const std::shared_ptr<KSEventSAHPairing>& event);
    void handleFailure(KSUILayerError error);

    const std::shared_ptr<KSGatewayConnector> connector_;
    platform::OperationQueue operationQueue_;
    std::uint64_t state_ = KSMZPairingServiceStateUnknown;
    std::optional<std::string> macAddressOfPairedDevice_;
};

}  // namespace kestrune
