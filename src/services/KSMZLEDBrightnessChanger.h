#pragma once
// Sets one extender's LED brightness, one change at a time in the order asked, each with one attempt.
//
//   token = services->ledBrightnessChanger()->requestChangeForDeviceKey("3C:58:5D:10:20:01", 60,
//       [](bool succeeded) { ... });            // main thread; keep the token weakly
//
// Traps: the brightness is sent as a whole number (the value cut toward zero). A change for an empty key is
// never sent: its completion reports failure. A cancelled change reports nothing.
#include <functional>
#include <string>

#include "gateway/KSAsyncOperation.h"
#include "services/KSQueuedService.h"

namespace kestrune {

class KSMZChangeLEDBrightnessOperation : public KSAsyncOperation {
public:
    using CompletionHandler = std::function<void(bool succeeded)>;
    KSMZChangeLEDBrightnessOperation(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey,
                                     float brightness, CompletionHandler completionHandler);
    void main() override;

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }
    const std::string& deviceKey() const { return deviceKey_; }
    float brightness() const { return brightness_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
    const std::string deviceKey_;
    const float brightness_;
    const CompletionHandler completionHandler_;
};

class KSMZLEDBrightnessChanger : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;
    std::shared_ptr<KSCancelableOperationProtocol> requestChangeForDeviceKey(
        const std::string& deviceKey, float brightness,
        KSMZChangeLEDBrightnessOperation::CompletionHandler completionHandler);
};

}  // namespace kestrune
