#include "flows/booster/wizard/KSHXPairingDetectionViewCoordinator.h"

#include "gateway/KSBind.h"
#include "platform/foundation/DispatchQueue.h"
#include "services/booster/KSHXPresenceChecker.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSSystem.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

KSHXPairingDetectionViewCoordinator::~KSHXPairingDetectionViewCoordinator() { stop(); }

void KSHXPairingDetectionViewCoordinator::stop() {
    detection_->cancel();  // the read on its way ends with the polling
    if (pollingTimer_) pollingTimer_->invalidate();
    pollingTimer_.reset();
    if (progressViewModel_ && progressViewModel_->progressProvider) progressViewModel_->progressProvider->stop();
}

void KSHXPairingDetectionViewCoordinator::finish(KSHXPairingDetectionResult result) {
    auto keep = shared_from_this();  // the parent drops this coordinator in the callback
    stop();
    if (finishFlow) {
        auto callback = finishFlow;
        callback(result);
    }
}

void KSHXPairingDetectionViewCoordinator::start() {
    progressViewModel_ = KSProgressViewModel::make(text("boosterPairingIsInProgress"),
                                                   std::make_shared<KSProgressViewDataProvider>());
    auto progress = KSCommonViewControllersFactory::progressViewController();
    if (!progress) return;
    progress->viewModel = progressViewModel_;
    progress->setAnalyticsState(analyticsStateForProgress());
    progressViewController_ = KSOverlayViewController::makeInstanceWithChildViewController(progress);
    showProgressAndInitiateDetection();
}

void KSHXPairingDetectionViewCoordinator::showProgressAndInitiateDetection() {
    if (detection_->isCancelled() || !viewPresenter || !progressViewController_) return;
    elapsedTime_ = 0.0;
    viewPresenter->showViewController(progressViewController_, true, bound([](Self& self) { self.detectBooster(); }));
}

void KSHXPairingDetectionViewCoordinator::detectBooster() {
    if (detection_->isCancelled()) return;
    KSLogDebug("Checking booster presence, counted time %.1f", elapsedTime_);
    detection_->track(services->hxPresenceChecker()->requestBoosterPresenceWithSuccessHandler(
        bound([](Self& self, bool present) {
            if (!present) {
                if (self.elapsedTime_ < kMaximumCountedTime) {
                    self.schedulePolling();
                } else {
                    self.viewPresenter->hideViewControllerAnimated(true,
                                                                   self.bound([](Self& self) { self.processTimeout(); }));
                }
                return;
            }
            if (self.progressViewModel_) self.progressViewModel_->fillProgress();
            // The full bar stays for a second before the success screen.
            platform::DispatchQueue::main()->after(kSuccessDisplayDelay, self.bound([](Self& self) {
                self.viewPresenter->hideViewControllerAnimated(
                    true, self.bound([](Self& self) { self.processSuccessfulDetecting(); }));
            }));
        }),
        bound([](Self& self, KSUILayerError error) {
            self.viewPresenter->hideViewControllerAnimated(
                true, self.bound([error](Self& self) { self.processNetworkError(error); }));
        })));
}

void KSHXPairingDetectionViewCoordinator::schedulePolling() {
    if (detection_->isCancelled()) return;
    pollingTimer_ = platform::Timer::scheduledTimer(kPollingInterval, false,
                                                    bound([](Self& self, platform::Timer&) { self.onTimer(); }));
}

void KSHXPairingDetectionViewCoordinator::onTimer() {
    if (detection_->isCancelled()) return;
    pollingTimer_.reset();
    elapsedTime_ += kPollingInterval;
    detectBooster();
}

void KSHXPairingDetectionViewCoordinator::processSuccessfulDetecting() {
    auto success = KSCommonViewControllersFactory::successViewController();
    if (!success) return;
    const std::string state = analyticsStateForPairingSuccessful();
    success->setSuccessDescription(text("boosterPairingSuccessfulDescription"));
    success->setActionButtonTitle(text("txtNext"));
    success->setAnalyticsState(state);
    auto weak = weakFromThisAs<KSHXPairingDetectionViewCoordinator>();
    success->actionHandler = [weak, state] {
        auto self = weak.lock();
        if (!self) return;
        KSAnalytics::sharedInstance()->reportAction(std::string("Next"), state);
        self->viewPresenter->hideViewControllerAnimated(true, [weak] {
            if (auto self = weak.lock()) self->finish(KSHXPairingDetectionResultPaired);
        });
    };
    viewPresenter->showViewController(KSOverlayViewController::makeInstanceWithChildViewController(success));
}

void KSHXPairingDetectionViewCoordinator::processTimeout() {
    const std::string state = analyticsStateForTimeout();
    showErrorWithDescriptor(errorDescriptorForTimeoutWithAnalyticsState(state), state);
}

void KSHXPairingDetectionViewCoordinator::processNetworkError(KSUILayerError error) {
    const std::string state = analyticsStateForNetworkError(error);
    showErrorWithDescriptor(errorDescriptorForUILayerError(error, state), state);
}

void KSHXPairingDetectionViewCoordinator::showErrorWithDescriptor(
    const std::shared_ptr<KSErrorScreenDescriptor>& descriptor, const std::string& analyticsState) {
    auto overlay = std::make_shared<KSOverlayErrorCoordinator>(descriptor, viewPresenter, analyticsState);
    auto weak = weakFromThisAs<KSHXPairingDetectionViewCoordinator>();
    std::weak_ptr<KSOverlayErrorCoordinator> weakOverlay = overlay;
    overlay->finishFlow = [weak, weakOverlay] {
        auto self = weak.lock();
        auto child = weakOverlay.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
    addChildCoordinator(overlay);
    overlay->start();
}

std::shared_ptr<KSErrorScreenDescriptor> KSHXPairingDetectionViewCoordinator::errorDescriptorForTimeoutWithAnalyticsState(
    const std::string& state) {
    const char* details = timeoutBefore                                   ? "boosterPairingFiledFinalDescription"
                          : connectionType == KSHXPairingConnectionTypeWLAN ? "boosterPairingFiledDescription_WLAN"
                                                                            : "boosterPairingFiledDescription_Ethernet";
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle(text("boosterPairingFailedTitle"), text(details));
    auto weak = weakFromThisAs<KSHXPairingDetectionViewCoordinator>();
    const bool restart = timeoutBefore;
    descriptor->addAction(KSErrorScreenAction::actionWithTitle(
        text(restart ? "boosterPairingRestartBtnTitle" : "txtOk"), KSContentActionTypePrimary, [weak, state, restart] {
            KSAnalytics::sharedInstance()->reportAction(std::string(restart ? "RestartInstallation" : "OK"), state);
            if (auto self = weak.lock())
                self->finish(restart ? KSHXPairingDetectionResultRestartInstallation : KSHXPairingDetectionResultTimedOut);
        }));
    return descriptor;
}

std::shared_ptr<KSErrorScreenDescriptor> KSHXPairingDetectionViewCoordinator::errorDescriptorForUILayerError(
    KSUILayerError error, const std::string& state) {
    const bool notOnWLAN = error == KSUILayerErrorNotConnectedToWLAN;
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle(
        text(notOnWLAN ? "txtLblNotConnectedToWLAN" : "txtNetworkRequestErrorTitle"),
        text(notOnWLAN ? "txtNotConnectedToWLAN" : "txtNetworkRequestErrorDetails"));
    auto weak = weakFromThisAs<KSHXPairingDetectionViewCoordinator>();
    descriptor->addAction(KSErrorScreenAction::actionWithTitle(
        text("txtNetworkRequestErrorBtnTryAgain"), KSContentActionTypePrimary, [weak, state] {
            KSAnalytics::sharedInstance()->reportAction(std::string("Retry"), state);
            if (auto self = weak.lock()) self->showProgressAndInitiateDetection();
        }));
    auto settings = KSErrorScreenAction::actionWithTitle(
        text("txtNetworkRequestErrorBtnOpenSettings"), KSContentActionTypePrimary, [state] {
            KSAnalytics::sharedInstance()->reportAction(std::string("OpenSystemSettings"), state);
            KSSystem::openSystemSettings();
        });
    settings->hidingPolicy = KSErrorScreenActionHidingPolicyKeepShown;
    descriptor->addAction(settings);
    descriptor->addAction(KSErrorScreenAction::actionWithTitle(text("txtCancel"), KSContentActionTypeSecondary,
                                                               [weak, state] {
                                                                   KSAnalytics::sharedInstance()->reportAction(
                                                                       std::string("Cancel"), state);
                                                                   if (auto self = weak.lock())
                                                                       self->finish(KSHXPairingDetectionResultCancelled);
                                                               }));
    return descriptor;
}

std::string KSHXPairingDetectionViewCoordinator::analyticsStateForProgress() const {
    return connectionType == KSHXPairingConnectionTypeWLAN ? "SkyrelInstallation/PairingWLAN/PairingInProgress"
                                                           : "SkyrelInstallation/CableConnection/PairingInProgress";
}

std::string KSHXPairingDetectionViewCoordinator::analyticsStateForPairingSuccessful() const {
    return connectionType == KSHXPairingConnectionTypeWLAN ? "SkyrelInstallation/PairingWLAN/PairingSuccessful"
                                                           : "SkyrelInstallation/CableConnection/PairingSuccessful";
}

std::string KSHXPairingDetectionViewCoordinator::analyticsStateForTimeout() const {
    if (connectionType == KSHXPairingConnectionTypeWLAN) {
        return timeoutBefore ? "SkyrelInstallation/PairingWLAN/PairingFailedRestart"
                             : "SkyrelInstallation/PairingWLAN/PairingFailedWLAN";
    }
    return timeoutBefore ? "SkyrelInstallation/CableConnection/PairingFailedRestart"
                         : "SkyrelInstallation/CableConnection/PairingFailedEthernet";
}

std::string KSHXPairingDetectionViewCoordinator::analyticsStateForNetworkError(KSUILayerError error) {
    return error == KSUILayerErrorNotConnectedToWLAN ? "SkyrelErrorNotConnectedToWLAN" : "SkyrelErrorNoInternet";
}

}  // namespace kestrune
