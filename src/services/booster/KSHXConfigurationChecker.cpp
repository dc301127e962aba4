#include "services/booster/KSHXConfigurationChecker.h"

#include "requests/booster/KSRequestHXPresence.h"
#include "requests/booster/KSRequestMultipathTCP.h"
#include "requests/booster/KSRequestNetWWANDeviceInfo.h"
#include "support/KSLogger.h"

namespace kestrune {

KSHXConfigurationCheckerOperation::KSHXConfigurationCheckerOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                                     SuccessHandler onSuccess, FailureHandler onFailure)
    : KSAsyncOperation("KSHXConfigurationCheckerOperation"),
      connector_(std::move(connector)),
      onSuccess_(std::move(onSuccess)),
      onFailure_(std::move(onFailure)) {
    setReady(true);
}

std::weak_ptr<KSHXConfigurationCheckerOperation> KSHXConfigurationCheckerOperation::weakSelf() {
    return std::static_pointer_cast<KSHXConfigurationCheckerOperation>(shared_from_this());
}

void KSHXConfigurationCheckerOperation::main() { requestWWANMode(); }

void KSHXConfigurationCheckerOperation::requestWWANMode() {
    auto request = std::make_shared<KSRequestWWANMode>(connector_);
    auto weak = weakSelf();
    performRequest(request, [weak, request](std::int64_t result) {
        auto self = weak.lock();
        if (!self) return;
        if (result != KSRequestResultSucceeded) {
            self->processFailureAndFinishWithResult(result);
            return;
        }
        self->requestPresenceWithWWANMode(request->mode());
    });
}

void KSHXConfigurationCheckerOperation::requestPresenceWithWWANMode(KSWWANMode mode) {
    KSLogDebug("WWAN mode is %@", KSRequestWWANMode::stringFromKSWWANMode(mode));
    auto request = std::make_shared<KSRequestHXPresence>(connector_);
    auto weak = weakSelf();
    performRequest(request, [weak, request, mode](std::int64_t result) {
        auto self = weak.lock();
        if (!self) return;
        if (result != KSRequestResultSucceeded) {
            self->processFailureAndFinishWithResult(result);
            return;
        }
        const bool present = request->boosterPresent();
        const bool active = request->boosterActive();
        if (mode != KSWWANModeMPTCP) {
            self->processSuccessAndFinishWithResult(present && active ? KSHXBoosterStatusNotSupported
                                                                      : KSHXBoosterStatusNotInstalled);
        } else if (!present) {
            self->processSuccessAndFinishWithResult(KSHXBoosterStatusAbsentInMPTCPMode);
        } else if (!active) {
            self->processSuccessAndFinishWithResult(KSHXBoosterStatusOffline);
        } else {
            self->requestMultiPathTCP();
        }
    });
}

void KSHXConfigurationCheckerOperation::requestMultiPathTCP() {
    auto request = std::make_shared<KSRequestMultipathTCP>(connector_);
    auto weak = weakSelf();
    performRequest(request, [weak, request](std::int64_t result) {
        auto self = weak.lock();
        if (!self) return;
        if (result != KSRequestResultSucceeded) {
            self->processFailureAndFinishWithResult(result);
            return;
        }
        if (request->enable() && request->status() == KSMPTCPStatusRunning) {
            self->requestNetWWANDeviceInfo();
        } else {
            KSLogDebug("Multipath TCP enabled: %@, status %@", request->enable() ? "YES" : "NO",
                       KSRequestMultipathTCP::stringFromNKSMPTCPStatus(request->status()));
            self->processSuccessAndFinishWithResult(KSHXBoosterStatusServiceUnavailable);
        }
    });
}

void KSHXConfigurationCheckerOperation::requestNetWWANDeviceInfo() {
    auto request = std::make_shared<KSRequestNetWWANDeviceInfo>(connector_);
    auto weak = weakSelf();
    performRequest(request, [weak, request](std::int64_t result) {
        auto self = weak.lock();
        if (!self) return;
        if (result != KSRequestResultSucceeded) {
            self->processFailureAndFinishWithResult(result);
            return;
        }
        if (request->cellularStatus() != KSCellularStatusUp) {
            self->processSuccessAndFinishWithResult(KSHXBoosterStatusMobileDown);
            return;
        }
        const auto quality = KSRequestNetWWANDeviceInfo::mobileSignalQualityMapping(request->numberOfMobileBars());
        self->processSuccessAndFinishWithResult(boosterStatusForSignalQuality(quality));
    });
}

void KSHXConfigurationCheckerOperation::processSuccessAndFinishWithResult(std::int64_t status) {
    KSLogDebug("Booster status: %@", stringFromKSHXBoosterStatus(status));
    if (onSuccess_) onSuccess_(status);
    finish();
}

void KSHXConfigurationCheckerOperation::processFailureAndFinishWithResult(std::int64_t requestResult) {
    const KSUILayerError error = uiLayerErrorFromRequestResult(requestResult);
    KSLogInfo("Configuration check failed: %@", stringFromKSUILayerError(error));
    if (onFailure_) onFailure_(error);
    finish();
}

std::int64_t KSHXConfigurationCheckerOperation::boosterStatusForSignalQuality(std::uint64_t quality) {
    return quality == KSMobileSignalQualityMappingTypePoor ? KSHXBoosterStatusWeakSignal : KSHXBoosterStatusGoodSignal;
}

std::shared_ptr<KSCancelableOperationProtocol> KSHXConfigurationChecker::checkForIssuesWithSuccessHandler(
    std::function<void(std::int64_t)> successHandler, std::function<void(KSUILayerError)> failureHandler) {
    return enqueue(std::make_shared<KSHXConfigurationCheckerOperation>(connector(), std::move(successHandler),
                                                                       std::move(failureHandler)));
}

std::shared_ptr<KSCancelableOperationProtocol> KSHXConfigurationChecker::checkIfBoosterDetailsCanBeShownWithCompletionHandler(
    std::function<void(std::uint64_t)> completionHandler) {
    auto completion = std::make_shared<std::function<void(std::uint64_t)>>(std::move(completionHandler));
    return checkForIssuesWithSuccessHandler(
        [completion](std::int64_t status) {
            if (*completion) (*completion)(boosterDetailsStatusFromBoosterStatus(status));
        },
        [completion](KSUILayerError) {
            if (*completion) (*completion)(KSHXBoosterDetailsStatusError);
        });
}

std::uint64_t KSHXConfigurationChecker::boosterDetailsStatusFromBoosterStatus(std::int64_t status) {
    switch (status) {
        case KSHXBoosterStatusMobileDown:
        case KSHXBoosterStatusWeakSignal:
        case KSHXBoosterStatusGoodSignal:
            return KSHXBoosterDetailsStatusAvailable;
        case KSHXBoosterStatusOffline:
            return KSHXBoosterDetailsStatusOffline;
        default:
            return KSHXBoosterDetailsStatusError;
    }
}

}  // namespace kestrune
