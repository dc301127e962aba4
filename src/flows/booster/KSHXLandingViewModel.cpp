#include "flows/booster/KSHXLandingViewModel.h"

#include "gateway/KSBind.h"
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

void KSHXLandingViewModel::checkSkyrelConfiguration() {
    if (shouldPreventConfigurationCheck && shouldPreventConfigurationCheck()) {
        KSLogDebug("Configuration check prevented");
        return;
    }
    // The landing may ask while another flow's teardown pops back to it: the check belongs to this flow.
    KSOwnFlowScope::Entered entered(flowScope_);
    cancelCheck();
    interruptedCheck_ = false;
    auto check = std::make_shared<KSCancelToken>();
    check_ = check;
    setState(KSHXLandingViewStateChecking);
    // A request cancelled meanwhile starts no check, and a model gone with its flow is not kept for it.
    platform::DispatchQueue::main()->after(
        kCheckDelay, ks_bindWeak(weak_from_this(), check, [check](KSHXLandingViewModel& self) { self.runCheck(check); }));
}

void KSHXLandingViewModel::runCheck(const std::shared_ptr<KSCancelToken>& check) {
    check->track(services->hxConfigurationChecker()->checkForIssuesWithSuccessHandler(
        ks_bindWeak(weak_from_this(), check,
                    [](KSHXLandingViewModel& self, std::int64_t status) { self.processBoosterStatus(status); }),
        ks_bindWeak(weak_from_this(), check,
                    [](KSHXLandingViewModel& self, KSUILayerError error) { self.processNetworkError(error); })));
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
    auto check = check_;
    if (!check) return;
    KSOwnFlowScope::Entered entered(flowScope_);
    check->track(services->hxDetailsRequester()->requestDetailsWithSuccessHandler(
        ks_bindWeak(weak_from_this(), check,
                    [](KSHXLandingViewModel& self, std::shared_ptr<KSHXMobileConnectionData> mobile,
                       std::shared_ptr<KSHXHomeConnectionData> home) {
                        self.mobileConnectionData = std::move(mobile);
                        self.homeConnectionData = std::move(home);
                        self.setState(KSHXLandingViewStateBoosterStatus);
                    }),
        ks_bindWeak(weak_from_this(), check,
                    [](KSHXLandingViewModel& self, KSUILayerError error) { self.processNetworkError(error); })));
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

void KSHXLandingViewModel::cancelCheck() {
    if (check_) check_->cancel();
}

void KSHXLandingViewModel::cancelSkyrelConfigurationChecking() {
    // Every check passes through Checking and leaves it with its answer: still there, it had not answered.
    if (check_ && !check_->isCancelled() && state_ == KSHXLandingViewStateChecking) interruptedCheck_ = true;
    cancelCheck();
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
