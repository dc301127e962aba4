#include "services/booster/KSHXDetailsRequester.h"

#include "requests/booster/KSRequestNetWWANDeviceInfo.h"
#include "requests/common/KSRequestTopology.h"
#include "support/KSLogger.h"

namespace kestrune {

KSHXDetailsRequesterOperation::KSHXDetailsRequesterOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                             SuccessHandler onSuccess, FailureHandler onFailure)
    : KSAsyncOperation("KSHXDetailsRequesterOperation"),
      connector_(std::move(connector)),
      onSuccess_(std::move(onSuccess)),
      onFailure_(std::move(onFailure)) {
    setReady(true);
}

std::weak_ptr<KSHXDetailsRequesterOperation> KSHXDetailsRequesterOperation::weakSelf() {
    return std::static_pointer_cast<KSHXDetailsRequesterOperation>(shared_from_this());
}

void KSHXDetailsRequesterOperation::main() { requestMobileConnectionData(); }

void KSHXDetailsRequesterOperation::requestMobileConnectionData() {
    auto weak = weakSelf();
    requestMobileConnectionDataWithSuccessHandler(
        [weak](std::shared_ptr<KSHXMobileConnectionData> mobile) {
            if (auto self = weak.lock()) self->requestHomeConnectionDataWithMobileConnectionData(std::move(mobile));
        },
        [weak](KSUILayerError error) {
            if (auto self = weak.lock()) self->failAndFinish(error);
        });
}

void KSHXDetailsRequesterOperation::requestHomeConnectionDataWithMobileConnectionData(
    std::shared_ptr<KSHXMobileConnectionData> mobile) {
    auto weak = weakSelf();
    requestHomeConnectionDataWithSuccessHandler(
        [weak, mobile](std::shared_ptr<KSHXHomeConnectionData> home) {
            auto self = weak.lock();
            if (!self) return;
            if (self->onSuccess_) self->onSuccess_(mobile, std::move(home));
            self->finish();
        },
        [weak](KSUILayerError error) {
            if (auto self = weak.lock()) self->failAndFinish(error);
        });
}

void KSHXDetailsRequesterOperation::requestMobileConnectionDataWithSuccessHandler(
    std::function<void(std::shared_ptr<KSHXMobileConnectionData>)> success, std::function<void(KSUILayerError)> failure) {
    auto request = std::make_shared<KSRequestNetWWANDeviceInfo>(connector_, KSRequestRetryPolicyNone);
    // Only while this job runs: a cancelled job drops the answer (and finishes) in performRequest.
    performRequest(request, [request, success, failure](std::int64_t result) {
        if (result != KSRequestResultSucceeded) {
            failure(uiLayerErrorFromRequestResult(result));
            return;
        }
        auto mobile = KSHXMobileConnectionData::make(*request);
        if (!mobile) {
            failure(KSUILayerErrorOther);
            return;
        }
        success(std::move(mobile));
    });
}

void KSHXDetailsRequesterOperation::requestHomeConnectionDataWithSuccessHandler(
    std::function<void(std::shared_ptr<KSHXHomeConnectionData>)> success, std::function<void(KSUILayerError)> failure) {
    auto request = std::make_shared<KSRequestTopology>(connector_, KSRequestRetryPolicyNone);
    // Only while this job runs: a cancelled job drops the answer (and finishes) in performRequest.
    performRequest(request, [request, success, failure](std::int64_t result) {
        if (result != KSRequestResultSucceeded) {
            failure(uiLayerErrorFromRequestResult(result));
            return;
        }
        auto home = KSHXHomeConnectionData::make(*request);
        if (!home) {
            failure(KSUILayerErrorOther);
            return;
        }
        success(std::move(home));
    });
}

void KSHXDetailsRequesterOperation::failAndFinish(KSUILayerError error) {
    KSLogInfo("Booster details request failed: %@", stringFromKSUILayerError(error));
    if (onFailure_) onFailure_(error);
    finish();
}

std::shared_ptr<KSCancelableOperationProtocol> KSHXDetailsRequester::requestDetailsWithSuccessHandler(
    KSHXDetailsRequesterOperation::SuccessHandler successHandler,
    KSHXDetailsRequesterOperation::FailureHandler failureHandler) {
    return enqueue(std::make_shared<KSHXDetailsRequesterOperation>(connector(), std::move(successHandler),
                                                                   std::move(failureHandler)));
}

}  // namespace kestrune
