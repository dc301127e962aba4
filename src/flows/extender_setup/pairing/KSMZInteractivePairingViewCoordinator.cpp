#include "flows/extender_setup/pairing/KSMZInteractivePairingViewCoordinator.h"

#include "client/KSServicesProvider.h"
#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteCoordinator.h"
#include "flows/extender_setup/wizard/KSVidoraConnectionTipsCoordinator.h"
#include "gateway/KSBind.h"
#include "platform/foundation/DispatchQueue.h"
#include "services/pairing/KSMZPairingListenerService.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSModalViewPresenter.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

namespace {
std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

constexpr const char* kProgressAnalyticsState = "MeshelInstallation/Pairing/PairingInProgress";
constexpr const char* kSuccessAnalyticsState = "MeshelInstallation/Pairing/PairingSuccessful";
constexpr const char* kInformationAnalyticsState = "MeshelInstallation/Pairing/WhatIsPairing";

}  // namespace

KSMZInteractivePairingViewCoordinator::~KSMZInteractivePairingViewCoordinator() {
    if (viewModel) viewModel->stopListening();
}

void KSMZInteractivePairingViewCoordinator::start() {
    idleTimerHold_ = std::make_unique<KSMZIdleTimerHold>();
    auto weak = weakSelf();
    containerViewController = KSSwipableContainerViewController::makeSwipableContainerViewController();
    containerViewController->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->leaveStep(KSMZWizardStepResultBack);
    };
    viewModel = std::make_shared<KSMZInteractivePairingViewModel>(services);
    viewModel->delegate = std::static_pointer_cast<KSMZInteractivePairingViewCoordinator>(shared_from_this());
    interactivePairingViewController = KSMZViewControllersFactory::interactivePairingViewController();
    if (!interactivePairingViewController) return;
    interactivePairingViewController->viewModel = viewModel;
    containerViewController->embedContentViewController(interactivePairingViewController);
    viewPresenter->showViewController(containerViewController);
}

void KSMZInteractivePairingViewCoordinator::leaveStep(std::uint64_t result) {
    if (finished_) return;
    finished_ = true;
    successPresenter_ = nullptr;  // a success still waiting for the way is not shown
    if (viewModel) viewModel->stopListening();  // leaving the step ends the long poll
    idleTimerHold_.reset();
    finish(result);
}

void KSMZInteractivePairingViewCoordinator::wizardNavigationBackDidPress() {
    auto weak = weakSelf();
    viewPresenter->hideViewControllerAnimated(true, [weak] {
        if (auto self = weak.lock()) self->leaveStep(KSMZWizardStepResultBack);
    });
}

void KSMZInteractivePairingViewCoordinator::wizardNavigationCancelDidPress() {
    confirmCancelInstallation(containerViewController);
}

void KSMZInteractivePairingViewCoordinator::pairingInformationDidPress() {
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    runSideStep(std::make_shared<KSInformationViewCoordinator>(presenter, text("wlanPairingInformationTitle"), nullptr,
                                                               text("wlanInteractivePairingInformationText"),
                                                               std::string(kInformationAnalyticsState)));
}

void KSMZInteractivePairingViewCoordinator::showPairingProcessWithCompletion(std::function<void()> completion) {
    auto provider = std::make_shared<KSProgressViewDataProvider>();
    progressViewModel = KSProgressViewModel::make(text("wlanPairingIsInProgress"), provider);
    auto progress = KSCommonViewControllersFactory::progressViewController();
    if (!progress || !containerViewController) {
        if (completion) completion();
        return;
    }
    progress->viewModel = progressViewModel;
    progress->setAnalyticsState(kProgressAnalyticsState);
    progressViewController = KSOverlayViewController::makeInstanceWithChildViewController(progress);
    progressPresenter_ = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    progressPresenter_->showViewControllerWhenTheWayIsFree(progressViewController, true, [completion] {
        if (completion) completion();
    }, nullptr);
}

void KSMZInteractivePairingViewCoordinator::hidePairingProgressWithForceFinish(bool forceFinish,
                                                                               std::function<void()> completion) {
    if (!progressViewController) {
        if (completion) completion();
        return;
    }
    auto weak = weakSelf();
    // The full bar stays a moment: the wait is bound to this step and to its flow.
    auto hide = ks_bindWeak(weak, [weak, completion](KSMZInteractivePairingViewCoordinator& self) {
        auto cleared = [weak, completion] {
            if (auto self = weak.lock()) {
                self->progressViewController = nullptr;
                self->progressViewModel = nullptr;
            }
            if (completion) completion();
        };
        // Gone already with the screen under it, or never shown: the presenter answers at once.
        if (!self.progressPresenter_) return cleared();
        self.progressPresenter_->hideViewControllerAnimated(true, cleared);
    });
    if (forceFinish) {
        if (progressViewModel) progressViewModel->fillProgress();
        platform::DispatchQueue::main()->after(kForceFinishHideDelay, hide);
    } else {
        hide();
    }
}

std::optional<std::string> KSMZInteractivePairingViewCoordinator::analyticsStateForPairingErrorState(
    std::uint64_t state, bool limitOfTimeoutsIsReached, std::uint64_t connectionType) {
    switch (state) {
        case KSMZPairingServiceStateIdle:
            return "MeshelInstallation/Pairing/PairingFailedPressPlus";
        case KSMZPairingServiceStateTimeout:
            if (limitOfTimeoutsIsReached) return "MeshelInstallation/Pairing/PairingFailedRestart";
            return connectionType == KSMZConnectionTypeWLAN ? "MeshelInstallation/Pairing/PairingFailedWLAN"
                                                            : "MeshelInstallation/Pairing/PairingFailedEthernet";
        case KSMZPairingServiceStateErrorWrongWLAN:
        case KSMZPairingServiceStateErrorNetwork:
            return "MeshelInstallation/Pairing/PairingFailedHarbex";
        default:
            return std::nullopt;
    }
}

std::shared_ptr<KSErrorScreenDescriptor> KSMZInteractivePairingViewCoordinator::errorDescriptorForState(
    std::uint64_t state, const std::optional<std::string>& analyticsState) {
    auto weak = weakSelf();
    auto descriptor = std::make_shared<KSErrorScreenDescriptor>();
    // One primary button: it reports its action in the screen's state, then does what the state asks.
    auto button = [&](const char* title, const char* action, std::function<void(KSMZInteractivePairingViewCoordinator&)> then) {
        // Nothing once the step is gone or its flow has ended while the overlay was hiding.
        descriptor->addAction(KSErrorScreenAction::actionWithTitle(
            text(title), KSContentActionTypePrimary,
            ks_bindWeak(weak, [analyticsState, action, then](KSMZInteractivePairingViewCoordinator& self) {
                KSAnalytics::sharedInstance()->reportAction(action, analyticsState);
                then(self);
            })));
    };
    auto listenAgain = [](KSMZInteractivePairingViewCoordinator& self) {
        if (self.viewModel) self.viewModel->listenForPairingEvents();
    };
    switch (state) {
        case KSMZPairingServiceStateIdle:
            descriptor->title = text("wlanPairingFailedTitle");
            descriptor->details = text("wlanPairingFailedStartAgainDecription");
            button("txtOk", "OK", [](KSMZInteractivePairingViewCoordinator&) {});  // the listener keeps polling
            break;
        case KSMZPairingServiceStateTimeout:
            descriptor->title = text("wlanPairingFailedTitle");
            if (viewModel && viewModel->limitOfTimeoutsIsReached()) {
                descriptor->details = text("wlanPairingFailedFinalDecription");
                button("wlanPairingRestartBtnTitle", "RestartInstallation",
                       [](KSMZInteractivePairingViewCoordinator& self) { self.leaveStep(KSMZWizardStepResultCloseWizard); });
            } else {
                descriptor->details = text(services && services->session()->connectionType() == KSMZConnectionTypeWLAN
                                               ? "wlanPairingFailedWLANDecription"
                                               : "wlanPairingFailedEthDecription");
                button("txtOk", "OK", listenAgain);
            }
            break;
        case KSMZPairingServiceStateErrorWrongWLAN:
            descriptor->title = text("txtLblNotConnectedToWLAN");
            descriptor->details = text("txtNotConnectedToWLAN");
            button("txtOk", "OK", listenAgain);
            break;
        case KSMZPairingServiceStateErrorNetwork:
            descriptor->title = text("txtNetworkRequestErrorTitle");
            descriptor->details = text("txtNetworkRequestErrorDetails");
            button("txtOk", "OK", listenAgain);
            break;
        default:
            break;  // never asked for
    }
    return descriptor;
}

void KSMZInteractivePairingViewCoordinator::runFlowForPairingErrorForState(std::uint64_t state) {
    if (!containerViewController) return;
    const auto analyticsState = analyticsStateForPairingErrorState(
        state, viewModel && viewModel->limitOfTimeoutsIsReached(), services ? services->session()->connectionType() : 0);
    KSOverlayErrorCoordinator::runAsChild(*this, errorDescriptorForState(state, analyticsState), containerViewController,
                                          analyticsState);
}

void KSMZInteractivePairingViewCoordinator::interactivePairingSucceded() {
    auto success = KSCommonViewControllersFactory::successViewController();
    if (!success || !containerViewController) return;
    success->setSuccessDescription(text("wlanPairingSuccessful"));
    success->setActionButtonTitle(text("txtNext"));
    success->setAnalyticsState(kSuccessAnalyticsState);
    auto overlay = KSOverlayViewController::makeInstanceWithChildViewController(success);
    auto weak = weakSelf();
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    successPresenter_ = presenter;
    std::weak_ptr<KSModalViewPresenter> weakPresenter = presenter;
    success->actionHandler = [weak, weakPresenter] {
        KSAnalytics::sharedInstance()->reportAction("Next", kSuccessAnalyticsState);
        auto presenter = weakPresenter.lock();
        if (!presenter) return;
        presenter->hideViewControllerAnimated(true, ks_bindWeak(weak, [](KSMZInteractivePairingViewCoordinator& self) {
            if (self.services && self.services->session()->usageMode() == KSMZUsageModeImproveVidora) {
                self.runVidoraConnectionTips();
            } else {
                self.runInstallationCompleteFlow();
            }
        }));
    };
    // The stop-installation question (or the information screen) may be up, or the screen still sliding: the
    // overlay waits for it. A step that was left meanwhile (the installation stopped) drops its presenter and
    // shows nothing.
    presenter->showViewControllerWhenTheWayIsFree(overlay, true, nullptr, nullptr);
}

// No way back to pairing once an extender is paired.
void KSMZInteractivePairingViewCoordinator::runInstallationCompleteFlow() {
    runNextStep(std::make_shared<KSInstallationCompleteCoordinator>(viewPresenter, services, true));
}

void KSMZInteractivePairingViewCoordinator::runVidoraConnectionTips() {
    runNextStep(std::make_shared<KSVidoraConnectionTipsCoordinator>(viewPresenter, services, true));
}

}  // namespace kestrune
