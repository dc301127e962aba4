#include "flows/extender_setup/pairing/KSMZInteractivePairingViewModel.h"

#include "client/KSServicesProvider.h"
#include "gateway/KSBind.h"
#include "services/KSMeshelRenamingInfoRequester.h"
#include "services/pairing/KSMZPairingListenerService.h"
#include "support/KSLogger.h"

namespace kestrune {

KSMZInteractivePairingViewModel::KSMZInteractivePairingViewModel(std::shared_ptr<KSServicesProvider> services)
    : services(std::move(services)) {}

KSMZInteractivePairingViewModel::~KSMZInteractivePairingViewModel() { stopListening(); }

void KSMZInteractivePairingViewModel::listenForPairingEvents() {
    if (!services) return;
    listening_ = services->mzPairingListener()->updateState();
}

void KSMZInteractivePairingViewModel::stopListening() {
    // This model's own run only: a newer pairing screen's run goes on.
    if (auto run = listening_.lock()) run->cancel();
}

void KSMZInteractivePairingViewModel::setPairingProcessRunning(bool running) {
    if (pairingProcessIsRunning_ == running) return;
    pairingProcessIsRunning_ = running;
    if (!onPairingProcessRunningDidChange) return;
    auto keep = shared_from_this();
    auto callback = onPairingProcessRunningDidChange;
    callback();
}

void KSMZInteractivePairingViewModel::confirmInitiationOfPairingProcess() {
    if (!services) return;
    if (pairingProcessIsRunning_) {
        KSLogDebug("Start pairing is already under way");
        return;
    }
    setPairingProcessRunning(true);
    services->session()->setPairedBoxRenamingInfo(nullptr);
    const auto state = services->mzPairingListener()->state();
    if (state != KSMZPairingServiceStateUnknown && state != KSMZPairingServiceStatePairing) {
        processPairingServiceState(state);
        return;
    }
    auto delegateRef = delegate.lock();
    if (!delegateRef) {
        setPairingProcessRunning(false);
        return;
    }
    // Each answer below runs in the flow that started the pairing, whatever flow is current when it comes.
    delegateRef->interactivePairingShowProgressWithCompletion(ks_bindWeak(
        weak_from_this(), [](KSMZInteractivePairingViewModel& self) { self.watchStateAfterProgressIsShown(); }));
}

void KSMZInteractivePairingViewModel::watchStateAfterProgressIsShown() {
    auto listener = services->mzPairingListener();
    using Self = KSMZInteractivePairingViewModel;
    listener->onStateChanged =
        ks_bindWeak(weak_from_this(), [](Self& self, std::uint64_t state) { self.handleWatchedState(state); });
    // A final state reached while the overlay was being presented would otherwise never be seen.
    handleWatchedState(listener->state());
}

void KSMZInteractivePairingViewModel::handleWatchedState(std::uint64_t state) {
    if (state == KSMZPairingServiceStateUnknown || state == KSMZPairingServiceStatePairing) return;
    services->mzPairingListener()->onStateChanged = nullptr;
    auto delegateRef = delegate.lock();
    if (!delegateRef) return;
    delegateRef->interactivePairingHideProgressWithForceFinish(
        state == KSMZPairingServiceStatePaired,
        ks_bindWeak(weak_from_this(),
                    [state](KSMZInteractivePairingViewModel& self) { self.processPairingServiceState(state); }));
}

void KSMZInteractivePairingViewModel::processPairingServiceState(std::uint64_t state) {
    if (state == KSMZPairingServiceStatePaired) {
        finalizePairing();  // runs on until the success is handed over
        return;
    }
    setPairingProcessRunning(false);
    auto delegateRef = delegate.lock();
    switch (state) {
        case KSMZPairingServiceStateTimeout:
            ++numberOfTimeouts_;
            if (delegateRef) delegateRef->interactivePairingShowErrorForState(state);
            break;
        case KSMZPairingServiceStateIdle:
        case KSMZPairingServiceStateErrorWrongWLAN:
        case KSMZPairingServiceStateErrorNetwork:
            if (delegateRef) delegateRef->interactivePairingShowErrorForState(state);
            break;
        default:
            break;
    }
}

void KSMZInteractivePairingViewModel::finalizePairing() {
    const auto mac = services->mzPairingListener()->macAddressOfPairedDevice();
    if (!mac || mac->empty()) {
        setPairingProcessRunning(false);
        if (auto delegateRef = delegate.lock()) delegateRef->interactivePairingSucceded();
        return;
    }
    using Info = std::shared_ptr<KSMeshelRenamingInfo>;
    services->meshelNameRequester()->requestNameForMeshelWithNodeKey(
        mac, ks_bindWeak(weak_from_this(), [](KSMZInteractivePairingViewModel& self, const Info& info) {
            self.services->session()->setPairedBoxRenamingInfo(info);
            self.setPairingProcessRunning(false);
            if (auto delegateRef = self.delegate.lock()) delegateRef->interactivePairingSucceded();
        }));
}

}  // namespace kestrune
