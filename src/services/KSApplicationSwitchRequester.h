#pragma once
// Reads the access points' power-management mode (the application switch) for the device list.
//
//   if (requester->isSupported()) token = requester->requestApplicationSwitchWithSuccessHandler(
//       [](KSApplicationSwitchState state) { ... }, [](KSUILayerError error) { ... });
//
// Traps: supported only on gateway model 1; the service does not check it itself. One handler is called, on the
// main thread; a cancelled token's answer is dropped.
#include "requests/common/KSRequestApplicationSwitch.h"
#include "services/KSQueuedService.h"
#include "services/KSServiceRequestOperation.h"

namespace kestrune {

class KSApplicationSwitchRequesterOperation
    : public KSServiceRequestOperation<KSApplicationSwitchState, KSRequestApplicationSwitch> {
public:
    KSApplicationSwitchRequesterOperation(std::shared_ptr<KSGatewayConnector> connector, SuccessHandler onSuccess,
                                          FailureHandler onFailure);
};

class KSApplicationSwitchRequester : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;
    std::shared_ptr<KSCancelableOperationProtocol> requestApplicationSwitchWithSuccessHandler(
        std::function<void(KSApplicationSwitchState)> successHandler, std::function<void(KSUILayerError)> failureHandler);
    bool isSupported() const;
};

}  // namespace kestrune
