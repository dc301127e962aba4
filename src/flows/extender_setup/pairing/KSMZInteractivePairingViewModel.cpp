#include "flows/extender_setup/pairing/KSMZInteractivePairingViewModel.h"

#include "client/KSServicesProvider.h"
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
    auto self = shared_from_this();
    delegateRef->interactivePairingShowProgressWithCompletion([self] { self->watchStateAfterProgressIsShown(); });
}

void KSMZInteractivePairingViewModel::watchStateAfterProgressIsShown() {
    auto listener = services->mzPairingListener();
    std::weak_ptr<KSMZInteractivePairingViewModel> weakSelf = weak_from_this();
    listener->onStateChanged = [weakSelf](std::uint64_t state) {
        if (auto self = weakSelf.lock()) self->handleWatchedState(state);
    };
    // A final state reached while the overlay was being presented would otherwise never be seen.
    handleWatchedState(listener->state());
}

void KSMZInteractivePairingViewModel::handleWatchedState(std::uint64_t state) {
    if (state == KSMZPairingServiceStateUnknown || state == KSMZPairingServiceStatePairing) return;
    services->mzPairingListener()->onStateChanged = nullptr;
    auto delegateRef = delegate.lock();
    if (!delegateRef) return;
    std::weak_ptr<KSMZInteractivePairingViewModel> weakSelf = weak_from_this();
    delegateRef->interactivePairingHideProgressWithForceFinish(state == KSMZPairingServiceStatePaired, [weakSelf, state] {
        if (auto self = weakSelf.lock()) self->processPairingServiceState(state);
    });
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
    std::weak_ptr<KSMZInteractivePairingViewModel> weakSelf = weak_from_this();
    services->meshelNameRequester()->requestNameForMeshelWithNodeKey(
        mac, [weakSelf](const std::shared_ptr<KSMeshelRenamingInfo>& info) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->services->session()->setPairedBoxRenamingInfo(info);
            self->setPairingProcessRunning(false);
            if (auto delegateRef = self->delegate.lock()) delegateRef->interactivePairingSucceded();
        });
}

}  // namespace kestrune
