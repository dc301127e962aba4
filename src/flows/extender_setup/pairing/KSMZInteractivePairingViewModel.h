#pragma once
// The logic of the interactive pairing step: starts the pairing listener when the screen loads, and on Start
// pairing waits (behind the coordinator's progress overlay) until the listener reaches a final state, then
// asks the coordinator for the success screen (after looking up the new extender's name) or for the error
// screen of that state. Time-outs are counted: from the second one on, the error offers a restart.
//
//   auto model = std::make_shared<KSMZInteractivePairingViewModel>(services);
//   model->delegate = coordinator;
//   model->listenForPairingEvents();              // the screen's viewDidLoad
//   model->confirmInitiationOfPairingProcess();   // Start pairing
//
// Leaving: stopListening() (or the model's release) stops only the listening this model started, so a model
// released late never stops the listening of a newer pairing screen.
//
// Start pairing is not live while its work runs (the progress overlay, the name lookup): from the tap until the
// error or the success is handed to the delegate, a second confirm does nothing, and the screen shows the button
// disabled (onPairingProcessRunningDidChange).
//
// Every answer on the way (the overlay shown and hidden, the listener's states, the name) is bound to the model,
// held weakly, with ks_bindWeak: it does nothing once the model is gone or its flow has ended, and what it starts
// (the name lookup, the success or error screen and their analytics) belongs to the flow Start pairing was
// pressed in, even when another flow was launched over it meanwhile.
#include <cstdint>
#include <functional>
#include <memory>

#include "gateway/KSCancelableOperationProtocol.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSServicesProvider;

class KSMZInteractivePairingViewModelDelegate : public KSWizardNavigationDelegate {
public:
    virtual void interactivePairingInformationDidPress() = 0;
    virtual void interactivePairingShowProgressWithCompletion(std::function<void()> completion) = 0;
    virtual void interactivePairingHideProgressWithForceFinish(bool forceFinish, std::function<void()> completion) = 0;
    virtual void interactivePairingShowErrorForState(std::uint64_t state) = 0;
    virtual void interactivePairingSucceded() = 0;
};

class KSMZInteractivePairingViewModel : public std::enable_shared_from_this<KSMZInteractivePairingViewModel> {
public:
    explicit KSMZInteractivePairingViewModel(std::shared_ptr<KSServicesProvider> services);
    ~KSMZInteractivePairingViewModel();

    /// (Re)starts the pairing listener.
    void listenForPairingEvents();
    /// Start pairing: at once for a final listener state, else behind the progress overlay.
    void confirmInitiationOfPairingProcess();
    void processPairingServiceState(std::uint64_t state);
    /// Looks up the paired extender's name into the session, then reports success.
    void finalizePairing();
    /// Stops the listening this model started, unless a later one replaced it.
    void stopListening();

    /// From Start pairing until its result (error or success) has been handed to the delegate.
    bool isPairingProcessRunning() const { return pairingProcessIsRunning_; }
    /// Called when isPairingProcessRunning() changes; set by the screen.
    std::function<void()> onPairingProcessRunningDidChange;

    std::int64_t numberOfTimeouts() const { return numberOfTimeouts_; }
    bool limitOfTimeoutsIsReached() const { return numberOfTimeouts_ > 1; }

    const std::shared_ptr<KSServicesProvider> services;
    std::weak_ptr<KSMZInteractivePairingViewModelDelegate> delegate;

private:
    void watchStateAfterProgressIsShown();
    void handleWatchedState(std::uint64_t state);
    void setPairingProcessRunning(bool running);

    std::int64_t numberOfTimeouts_ = 0;
    std::weak_ptr<KSCancelableOperationProtocol> listening_;  // the listener's run started by this model
    bool pairingProcessIsRunning_ = false;
};

}  // namespace kestrune
