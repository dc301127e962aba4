/*
 * Sends one set-name request for a node key and maps its numeric result to exactly one of two
 * handlers, converting any non-success code into a KSUILayerError.
 */
#include "services/KSNodeRenamer.h"

#include "requests/common/KSRequestSetName.h"

namespace kestrune {

void KSNodeRenamer::renameNodeWithKey(const std::string& key, const std::string& name,
                                      std::function<void()> successHandler,
                                      std::function<void(KSUILayerError)> failureHandler) {
    auto request = std::make_shared<KSRequestSetName>(connector_, key, name);
    // The completion captures the request itself, so the request stays alive until its answer
    // arrives.
    request->performRequestWithCompletion([request, successHandler, failureHandler](std::int64_t result) {
        if (result == KSRequestResultSucceeded) {
            if (successHandler) successHandler();
        } else if (failureHandler) {
            failureHandler(uiLayerErrorFromRequestResult(result));
        }
    });
}

}  // namespace kestrune
