#pragma once
// Switches the gateway status LED's automatic switch-off on or off; one completion with a success flag.
//
//   token = changer->requestAutoSwitchOff(true, [](bool succeeded) { ... });
//
// Traps: failure is only a false flag; the completion may be null (then nothing is called).
#include <functional>

#include "gateway/KSAsyncOperation.h"
#include "services/KSQueuedService.h"

namespace kestrune {

class KSHarbexStatusLEDChangerOperation : public KSAsyncOperation {
public:
    using CompletionHandler = std::function<void(bool succeeded)>;
    KSHarbexStatusLEDChangerOperation(std::shared_ptr<KSGatewayConnector> connector, bool autoSwitchOff,
                                      CompletionHandler completionHandler);
    void main() override;

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
    const bool autoSwitchOff_;
    const CompletionHandler completionHandler_;
};

class KSHarbexStatusLEDChanger : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;
    std::shared_ptr<KSCancelableOperationProtocol> requestAutoSwitchOff(
        bool autoSwitchOff, KSHarbexStatusLEDChangerOperation::CompletionHandler completionHandler);
};

}  // namespace kestrune
