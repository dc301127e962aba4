#include "services/KSNodeTypeChanger.h"

#include <optional>

#include "gateway/KSFlowScope.h"
#include "platform/foundation/DispatchQueue.h"
#include "requests/common/KSRequestSetDeviceType.h"

namespace kestrune {

void KSNodeTypeChanger::changeNodeTypeWithKey(const std::string& key, const std::string& typeToSet,
                                              std::function<void()> successHandler,
                                              std::function<void(KSUILayerError)> failureHandler) {
    auto request = std::make_shared<KSRequestSetDeviceType>(connector_, key, typeToSet);
    request->performRequestWithCompletion([request, successHandler, failureHandler](std::int64_t result) {
        if (result == KSRequestResultSucceeded) {
            // The completion runs in the change's flow; the success after the delay goes on in it, whichever
            // flow is newest by then.
            platform::DispatchQueue::main()->after(kSuccessDelay, [successHandler, scope = KSFlowScope::current()] {
                std::optional<KSFlowScope::Entered> inFlow;
                if (scope) inFlow.emplace(scope);
                if (successHandler) successHandler();
            });
        } else if (failureHandler) {
            failureHandler(uiLayerErrorFromRequestResult(result));
        }
    });
}

}  // namespace kestrune
