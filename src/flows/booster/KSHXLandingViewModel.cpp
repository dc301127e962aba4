#include "flows/booster/KSHXLandingViewModel.h"

#include "platform/foundation/DispatchQueue.h"
#include "services/booster/KSHXBoosterStatus.h"
#include "services/booster/KSHXConfigurationChecker.h"
#include "services/booster/KSHXDetailsRequester.h"
#include "support/KSLogger.h"

namespace kestrune {

std::string stringFromKSHXLandingViewState(std::uint64_t state) {
    switch (state) {
        case KSHXLandingViewStateIdle: return "KSHXLandingViewStateIdle";
        case KSHXLandingViewStateChecking: return "KSHXLandingViewStateChecking";
        case KSHXLandingViewStateIntro: return "KSHXLandingViewStateIntro";
        case KSHXLandingViewStateNotSupported: return "KSHXLandingViewStateNotSupported";
        case KSHXLandingViewStateServiceUnavailable: return "KSHXLandingViewStateServiceUnavailable";
        case KSHXLandingViewStateNoInternet: return "KSHXLandingViewStateNoInternet";
        case KSHXLandingViewStateNotConnectedToWLAN: return "KSHXLandingViewStateNotConnectedToWLAN";
        case KSHXLandingViewStateBoosterStatus: return "KSHXLandingViewStateBoosterStatus";
        case KSHXLandingViewStateError: return "KSHXLandingViewStateError";
    }
    return "KSHXLandingViewState(" + std::to_string(state) + ")";
}

std::shared_ptr<KSHXLandingViewModel> KSHXLandingViewModel::liveFor(const std::weak_ptr<KSHXLandingViewModel>& weakSelf,
                                                                    const std::shared_ptr<PendingCheck>& pending) {
    auto self = weakSelf.lock();
    if (!self) return nullptr;
    if (pending->cancelled || self->pending_ != pending) {
        KSLogDebug("Booster check was cancelled, dropping its answer");
        return nullptr;
    }
    return self;
}

void KSHXLandingViewModel::checkSkyrelConfiguration() {
    if (shouldPreventConfigurationCheck && shouldPreventConfigurationCheck()) {
        KSLogDebug("Configuration check prevented");
        return;
    }
    cancelPendingCheck();
    interruptedCheck_ = false;
    auto pending = std::make_shared<PendingCheck>();
    pending_ = pending;
    setState(KSHXLandingViewStateChecking);
    // A request cancelled meanwhile starts no check, and a model gone with its flow is not kept for it.
    std::weak_ptr<KSHXLandingViewModel> weak = weak_from_this();
    platform::DispatchQueue::main()->after(kCheckDelay, [weak, pending] {
        auto self = weak.lock();
        if (!self) return;
        if (pending->cancelled || self->pending_ != pending) {
            KSLogDebug("Booster check was cancelled during its wait");
            return;
        }
        self->runCheck(pending);
    });
}

void KSHXLandingViewModel::runCheck(const std::shared_ptr<PendingCheck>& pending) {
    std::weak_ptr<KSHXLandingViewModel> weak = weak_from_this();
    operationToken_ = services->hxConfigurationChecker()->checkForIssuesWithSuccessHandler(
        [weak, pending](std::int64_t status) {
            if (auto self = liveFor(weak, pending)) self->processBoosterStatus(status);
        },
        [weak, pending](KSUILayerError error) {
            if (auto self = liveFor(weak, pending)) self->processNetworkError(error);
        });
}

void KSHXLandingViewModel::processBoosterStatus(std::int64_t status) {
    switch (status) {
        case KSHXBoosterStatusUnknown:
            setState(KSHXLandingViewStateError);
            break;
        case KSHXBoosterStatusNotInstalled:
        case KSHXBoosterStatusAbsentInMPTCPMode:
            setState(KSHXLandingViewStateIntro);
            break;
        case KSHXBoosterStatusNotSupported:
            setState(KSHXLandingViewStateNotSupported);
            break;
        case KSHXBoosterStatusOffline:
            mobileConnectionData = nullptr;
            homeConnectionData = nullptr;
            setState(KSHXLandingViewStateBoosterStatus);
            break;
        case KSHXBoosterStatusServiceUnavailable:
            setState(KSHXLandingViewStateServiceUnavailable);
            break;
        case KSHXBoosterStatusMobileDown:
        case KSHXBoosterStatusWeakSignal:
        case KSHXBoosterStatusGoodSignal:
            requestSkyrelDetails();
            break;
        default:
            KSLogInfo("Unexpected booster status %ld", status);
            break;
    }
}

void KSHXLandingViewModel::requestSkyrelDetails() {
    auto pending = pending_;
    if (!pending) return;
    std::weak_ptr<KSHXLandingViewModel> weak = weak_from_this();
    operationToken_ = services->hxDetailsRequester()->requestDetailsWithSuccessHandler(
        [weak, pending](std::shared_ptr<KSHXMobileConnectionData> mobile, std::shared_ptr<KSHXHomeConnectionData> home) {
            auto self = liveFor(weak, pending);
            if (!self) return;
            self->mobileConnectionData = std::move(mobile);
            self->homeConnectionData = std::move(home);
            self->setState(KSHXLandingViewStateBoosterStatus);
        },
        [weak, pending](KSUILayerError error) {
            if (auto self = liveFor(weak, pending)) self->processNetworkError(error);
        });
}

void KSHXLandingViewModel::processNetworkError(KSUILayerError error) {
    KSLogInfo("Booster check failed: %@", stringFromKSUILayerError(error));
    switch (error) {
        case KSUILayerErrorNotConnectedToWLAN:
            setState(KSHXLandingViewStateNotConnectedToWLAN);
            break;
        case KSUILayerErrorNetwork:
            setState(KSHXLandingViewStateNoInternet);
            break;
        default:
            setState(KSHXLandingViewStateError);
            break;
    }
}

void KSHXLandingViewModel::cancelPendingCheck() {
    if (pending_) pending_->cancelled = true;
    if (auto token = operationToken_.lock()) token->cancel();
    operationToken_.reset();
}

void KSHXLandingViewModel::cancelSkyrelConfigurationChecking() {
    // Every check passes through Checking and leaves it with its answer: still there, it had not answered.
    if (pending_ && !pending_->cancelled && state_ == KSHXLandingViewStateChecking) interruptedCheck_ = true;
    cancelPendingCheck();
}

void KSHXLandingViewModel::resumeSkyrelConfigurationChecking() {
    if (!interruptedCheck_) return;
    KSLogDebug("Booster check was interrupted, checking again");
    checkSkyrelConfiguration();
}

void KSHXLandingViewModel::backBarButtonItemDidPress() {
    if (onBackDidPress) onBackDidPress();
}

void KSHXLandingViewModel::setState(KSHXLandingViewState state) {
    if (state == state_) return;
    KSLogDebug("Landing state %@ -> %@", stringFromKSHXLandingViewState(state_), stringFromKSHXLandingViewState(state));
    state_ = state;
    if (stateDidChangeHandler) {
        auto handler = stateDidChangeHandler;  // the handler may replace the model's callbacks
        handler(state);
    }
}

}  // namespace kestrune
