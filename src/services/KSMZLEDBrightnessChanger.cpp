#include "services/KSMZLEDBrightnessChanger.h"

#include "platform/foundation/DispatchQueue.h"
#include "requests/meshel/KSRequestSetMeshelBrightness.h"

namespace kestrune {

KSMZChangeLEDBrightnessOperation::KSMZChangeLEDBrightnessOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                                   std::string deviceKey, float brightness,
                                                                   CompletionHandler completionHandler)
    : KSAsyncOperation("KSMZChangeLEDBrightnessOperation"), connector_(std::move(connector)),
      deviceKey_(std::move(deviceKey)), brightness_(brightness), completionHandler_(std::move(completionHandler)) {
    setWrite(true);
    setReady(true);
}

void KSMZChangeLEDBrightnessOperation::main() {
    std::weak_ptr<KSMZChangeLEDBrightnessOperation> weakSelf =
        std::static_pointer_cast<KSMZChangeLEDBrightnessOperation>(shared_from_this());
    auto complete = [weakSelf](bool succeeded) {
        auto self = weakSelf.lock();
        if (!self || self->isCancelled()) return;
        if (self->completionHandler_) self->completionHandler_(succeeded);
        self->finish();
    };
    if (deviceKey_.empty()) {
        // Without a key there is no extender to address.
        platform::DispatchQueue::main()->async([complete] { complete(false); });
        return;
    }
    auto request = std::make_shared<KSRequestSetMeshelBrightness>(connector_, KSRequestRetryPolicyNone, deviceKey_,
                                                                  static_cast<std::int64_t>(brightness_));
    performRequest(request, [complete, request](std::int64_t result) { complete(result == KSRequestResultSucceeded); });
}

std::shared_ptr<KSCancelableOperationProtocol> KSMZLEDBrightnessChanger::requestChangeForDeviceKey(
    const std::string& deviceKey, float brightness, KSMZChangeLEDBrightnessOperation::CompletionHandler completionHandler) {
    return enqueue(std::make_shared<KSMZChangeLEDBrightnessOperation>(connector(), deviceKey, brightness,
                                                                      std::move(completionHandler)));
}

}  // namespace kestrune
