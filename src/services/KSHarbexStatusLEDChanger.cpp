#include "services/KSHarbexStatusLEDChanger.h"

#include "requests/led/KSRequestSetHarbexLEDStatus.h"

namespace kestrune {

KSHarbexStatusLEDChangerOperation::KSHarbexStatusLEDChangerOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                                     bool autoSwitchOff,
                                                                     CompletionHandler completionHandler)
    : KSAsyncOperation("KSHarbexStatusLEDChangerOperation"), connector_(std::move(connector)),
      autoSwitchOff_(autoSwitchOff), completionHandler_(std::move(completionHandler)) {
    setWrite(true);
    setReady(true);
}

void KSHarbexStatusLEDChangerOperation::main() {
    auto request = std::make_shared<KSRequestSetHarbexLEDStatus>(connector_, KSRequestRetryPolicyNone, autoSwitchOff_);
    std::weak_ptr<KSHarbexStatusLEDChangerOperation> weakSelf =
        std::static_pointer_cast<KSHarbexStatusLEDChangerOperation>(shared_from_this());
    performRequest(request, [weakSelf, request](std::int64_t result) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (self->completionHandler_) self->completionHandler_(result == KSRequestResultSucceeded);
        self->finish();
    });
}

std::shared_ptr<KSCancelableOperationProtocol> KSHarbexStatusLEDChanger::requestAutoSwitchOff(
    bool autoSwitchOff, KSHarbexStatusLEDChangerOperation::CompletionHandler completionHandler) {
    return enqueue(
        std::make_shared<KSHarbexStatusLEDChangerOperation>(connector(), autoSwitchOff, std::move(completionHandler)));
}

}  // namespace kestrune
