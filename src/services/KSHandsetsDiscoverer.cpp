#include "services/KSHandsetsDiscoverer.h"

#include "support/KSLogger.h"

namespace kestrune {

KSHandsetsDiscovererOperation::KSHandsetsDiscovererOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                             SuccessHandler onSuccess, FailureHandler onFailure)
    : KSAsyncOperation("KSHandsetsDiscovererOperation"), connector_(std::move(connector)),
      onSuccess_(std::move(onSuccess)), onFailure_(std::move(onFailure)) {
    setReady(true);
}

std::weak_ptr<KSHandsetsDiscovererOperation> KSHandsetsDiscovererOperation::weakSelf() {
    return std::static_pointer_cast<KSHandsetsDiscovererOperation>(shared_from_this());
}

void KSHandsetsDiscovererOperation::fail(std::int64_t result) {
    if (onFailure_) onFailure_(uiLayerErrorFromRequestResult(result));
    finish();
}

void KSHandsetsDiscovererOperation::main() {
    auto request = std::make_shared<KSRequestDectBaseState>(connector_, KSRequestRetryPolicyNone);
    performRequest(request, [weak = weakSelf(), request](std::int64_t result) {
        auto self = weak.lock();
        if (!self) return;
        if (result != KSRequestResultSucceeded) return self->fail(result);
        self->requestListOfTrunksWithBaseStateRequest(request);
    });
}

void KSHandsetsDiscovererOperation::requestListOfTrunksWithBaseStateRequest(
    const std::shared_ptr<KSRequestDectBaseState>& baseStateRequest) {
    auto request = std::make_shared<KSRequestListTrunks>(connector_, KSRequestRetryPolicyNormal);
    performRequest(request, [weak = weakSelf(), request, baseStateRequest](std::int64_t result) {
        auto self = weak.lock();
        if (!self) return;
        if (result != KSRequestResultSucceeded) return self->fail(result);
        self->requestListOfHandsetsWithTrunksRequest(request, baseStateRequest);
    });
}

void KSHandsetsDiscovererOperation::requestListOfHandsetsWithTrunksRequest(
    const std::shared_ptr<KSRequestListTrunks>& trunksRequest,
    const std::shared_ptr<KSRequestDectBaseState>& baseStateRequest) {
    auto request = std::make_shared<KSRequestListHandsets>(connector_, KSRequestRetryPolicyNormal);
    // Every step runs as part of the job: a cancelled discovery never reports.
    performRequest(request, [weak = weakSelf(), request, trunksRequest,
                                           baseStateRequest](std::int64_t result) {
        auto self = weak.lock();
        if (!self) return;
        if (result != KSRequestResultSucceeded) return self->fail(result);
        if (self->onSuccess_) self->onSuccess_(composeListWithHandsetsRequest(*request, *trunksRequest, *baseStateRequest));
        self->finish();
    });
}

std::vector<KSHandsetInformation> KSHandsetsDiscovererOperation::composeListWithHandsetsRequest(
    const KSRequestListHandsets& handsetsRequest, const KSRequestListTrunks& trunksRequest,
    const KSRequestDectBaseState& baseStateRequest) {
    std::vector<KSHandsetInformation> list;
    for (const auto& handset : handsetsRequest.allActiveHandsets()) {
        const auto trunkLine = handset.outgoingTrunkLine();
        if (!trunkLine) continue;
        if (handset.endpointType() == KSHandsetEndpointTypeDECT && !baseStateRequest.dectEnabled()) continue;
        list.emplace_back(handset, trunksRequest.directoryNumberForLine(*trunkLine));
    }
    return list;
}

std::shared_ptr<KSCancelableOperationProtocol> KSHandsetsDiscoverer::discoverHandsetsWithSuccessHandler(
    KSHandsetsDiscovererOperation::SuccessHandler successHandler,
    KSHandsetsDiscovererOperation::FailureHandler failureHandler) {
    return enqueue(std::make_shared<KSHandsetsDiscovererOperation>(connector(), std::move(successHandler),
                                                                   std::move(failureHandler)));
}

}  // namespace kestrune
