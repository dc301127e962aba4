#include "services/booster/KSHXPresenceChecker.h"

#include "requests/booster/KSRequestHXPresence.h"
#include "support/KSLogger.h"

namespace kestrune {

std::shared_ptr<KSCancelableOperationProtocol> KSHXPresenceChecker::requestBoosterPresenceWithSuccessHandler(
    std::function<void(bool)> successHandler, std::function<void(KSUILayerError)> failureHandler) {
    // The read is its caller's cancel token.
    auto request = std::make_shared<KSRequestHXPresence>(connector_);
    request->performRequestWithCompletion([request, successHandler = std::move(successHandler),
                                           failureHandler = std::move(failureHandler)](std::int64_t result) {
        if (request->isCancelled()) return;  // its caller no longer waits for it
        if (result != KSRequestResultSucceeded) {
            const KSUILayerError error = uiLayerErrorFromRequestResult(result);
            KSLogInfo("Booster presence check failed: %@", stringFromKSUILayerError(error));
            if (failureHandler) failureHandler(error);
            return;
        }
        const bool presentAndActive = request->boosterPresent() && request->boosterActive();
        KSLogDebug("Booster present and active: %@", presentAndActive ? "YES" : "NO");
        if (successHandler) successHandler(presentAndActive);
    });
    return request;
}

}  // namespace kestrune
