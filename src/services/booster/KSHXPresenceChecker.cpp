#include "services/booster/KSHXPresenceChecker.h"

#include "requests/booster/KSRequestHXPresence.h"
#include "support/KSLogger.h"

namespace kestrune {

void KSHXPresenceChecker::requestBoosterPresenceWithSuccessHandler(std::function<void(bool)> successHandler,
                                                                    std::function<void(KSUILayerError)> failureHandler) {
    auto request = std::make_shared<KSRequestHXPresence>(connector_);
    request->performRequestWithCompletion([request, successHandler = std::move(successHandler),
                                           failureHandler = std::move(failureHandler)](std::int64_t result) {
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
}

}  // namespace kestrune
