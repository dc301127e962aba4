#pragma once
// The booster's two links for the status table: the mobile link (the booster's cellular reading) and the home
// link (the booster's node in the topology). Two gateway reads, one attempt each, in that order.
//
//   std::weak_ptr<KSCancelableOperationProtocol> token = services->hxDetailsRequester()->
//       requestDetailsWithSuccessHandler(
//           [](std::shared_ptr<KSHXMobileConnectionData> mobile, std::shared_ptr<KSHXHomeConnectionData> home) { ... },
//           [](KSUILayerError error) { ... });
//
// Exactly one handler is called, once, on the main thread; either read failing ends the job with the failure
// handler. Cancelling the job cancels the read on its way and calls neither handler.
#include <functional>
#include <memory>

#include "gateway/KSAsyncOperation.h"
#include "gateway/KSRequestResult.h"
#include "services/KSQueuedService.h"
#include "services/booster/KSHXHomeConnectionData.h"
#include "services/booster/KSHXMobileConnectionData.h"

namespace kestrune {

class KSGatewayConnector;

class KSHXDetailsRequesterOperation : public KSAsyncOperation {
public:
    using SuccessHandler = std::function<void(std::shared_ptr<KSHXMobileConnectionData>, std::shared_ptr<KSHXHomeConnectionData>)>;
    using FailureHandler = std::function<void(KSUILayerError)>;

    KSHXDetailsRequesterOperation(std::shared_ptr<KSGatewayConnector> connector, SuccessHandler onSuccess,
                                  FailureHandler onFailure);

    void main() override;
    void requestMobileConnectionData();
    void requestHomeConnectionDataWithMobileConnectionData(std::shared_ptr<KSHXMobileConnectionData> mobile);
    void requestMobileConnectionDataWithSuccessHandler(std::function<void(std::shared_ptr<KSHXMobileConnectionData>)> success,
                                                       std::function<void(KSUILayerError)> failure);
    void requestHomeConnectionDataWithSuccessHandler(std::function<void(std::shared_ptr<KSHXHomeConnectionData>)> success,
                                                     std::function<void(KSUILayerError)> failure);

private:
    void failAndFinish(KSUILayerError error);
    std::weak_ptr<KSHXDetailsRequesterOperation> weakSelf();

    const std::shared_ptr<KSGatewayConnector> connector_;
    const SuccessHandler onSuccess_;
    const FailureHandler onFailure_;
};

class KSHXDetailsRequester : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;

    /// Queues one details job (finished at once when cancelled) and answers it as the cancel token.
    std::shared_ptr<KSCancelableOperationProtocol> requestDetailsWithSuccessHandler(
        KSHXDetailsRequesterOperation::SuccessHandler successHandler,
        KSHXDetailsRequesterOperation::FailureHandler failureHandler);
};

}  // namespace kestrune
