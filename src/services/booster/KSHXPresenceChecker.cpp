#include "services/booster/KSHXPresenceChecker.h"

#include <atomic>

#include "requests/booster/KSRequestHXPresence.h"
#include "support/KSLogger.h"

namespace kestrune {
namespace {

// One presence read as its caller's cancel token.
class PresenceRead : public KSCancelableOperationProtocol {
public:
    explicit PresenceRead(std::shared_ptr<KSRequestHXPresence> request) : request_(std::move(request)) {}

    void cancel() override {
        cancelled_ = true;
        if (auto request = request_.lock()) request->cancelRequest();
    }
    bool isCancelled() const { return cancelled_.load(); }

private:
    std::weak_ptr<KSRequestHXPresence> request_;
    std::atomic<bool> cancelled_{false};
};

}  // namespace

std::shared_ptr<KSCancelableOperationProtocol> KSHXPresenceChecker::requestBoosterPresenceWithSuccessHandler(
    std::function<void(bool)> successHandler, std::function<void(KSUILayerError)> failureHandler) {
    auto request = std::make_shared<KSRequestHXPresence>(connector_);
    auto read = std::make_shared<PresenceRead>(request);
    request->performRequestWithCompletion([request, read, successHandler = std::move(successHandler),
                                           failureHandler = std::move(failureHandler)](std::int64_t result) {
        if (read->isCancelled()) return;  // its caller no longer waits for it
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
    return read;
}

}  // namespace kestrune
