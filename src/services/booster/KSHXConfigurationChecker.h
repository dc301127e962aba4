#pragma once
// Whether a mobile-network booster is installed on the gateway, and in what state. One check is a chain of up
// to four gateway reads, each taken only when the answer before needs it:
//   WWAN mode -> booster presence -> multipath TCP -> the booster's cellular link.
// It answers a KSHXBoosterStatus from 1 to 8 (see KSHXBoosterStatus.h), or a KSUILayerError when a read fails.
//
//   std::weak_ptr<KSCancelableOperationProtocol> token = services->hxConfigurationChecker()->
//       checkForIssuesWithSuccessHandler([](std::int64_t status) { ... }, [](KSUILayerError error) { ... });
//   if (auto running = token.lock()) running->cancel();   // no handler is called after this
//
// Exactly one handler is called, once, on the main thread; checks queue up one at a time on the checker's own
// serial queue. Cancelling a check cancels the read on its way (its exchange and any retry wait end at once)
// and calls neither handler.
#include <cstdint>
#include <functional>
#include <memory>

#include "gateway/KSAsyncOperation.h"
#include "gateway/KSRequestResult.h"
#include "requests/booster/KSRequestWWANMode.h"
#include "services/KSQueuedService.h"
#include "services/booster/KSHXBoosterStatus.h"

namespace kestrune {

class KSGatewayConnector;

class KSHXConfigurationCheckerOperation : public KSAsyncOperation {
public:
    using SuccessHandler = std::function<void(std::int64_t status)>;
    using FailureHandler = std::function<void(KSUILayerError error)>;

    KSHXConfigurationCheckerOperation(std::shared_ptr<KSGatewayConnector> connector, SuccessHandler onSuccess,
                                      FailureHandler onFailure);

    void main() override;

    void requestWWANMode();
    void requestPresenceWithWWANMode(KSWWANMode mode);
    void requestMultiPathTCP();
    void requestNetWWANDeviceInfo();
    void processSuccessAndFinishWithResult(std::int64_t status);
    void processFailureAndFinishWithResult(std::int64_t requestResult);

    /// Poor (0) gives WeakSignal (7), every other value GoodSignal (8).
    static std::int64_t boosterStatusForSignalQuality(std::uint64_t quality);

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }

private:
    std::weak_ptr<KSHXConfigurationCheckerOperation> weakSelf();

    const std::shared_ptr<KSGatewayConnector> connector_;
    const SuccessHandler onSuccess_;
    const FailureHandler onFailure_;
};

class KSHXConfigurationChecker : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;

    /// Queues one check (finished at once when cancelled) and answers it as the cancel token.
    std::shared_ptr<KSCancelableOperationProtocol> checkForIssuesWithSuccessHandler(
        std::function<void(std::int64_t status)> successHandler, std::function<void(KSUILayerError)> failureHandler);
    /// The same check; the completion gets boosterDetailsStatusFromBoosterStatus of the status, or Error (2)
    /// for any failure.
    std::shared_ptr<KSCancelableOperationProtocol> checkIfBoosterDetailsCanBeShownWithCompletionHandler(
        std::function<void(std::uint64_t detailsStatus)> completionHandler);

    /// 6, 7, 8: Available; 4: Offline; 5 and anything below 4 or above 8: Error.
    static std::uint64_t boosterDetailsStatusFromBoosterStatus(std::int64_t status);
};

}  // namespace kestrune
