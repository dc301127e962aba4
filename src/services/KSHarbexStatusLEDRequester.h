#pragma once
// Reads whether the gateway's status LED switches itself off.
//
//   token = requester->requestStatusWithSuccessHandler([](bool autoSwitchOff) { ... }, [](KSUILayerError) { ... });
#include "requests/led/KSRequestGetHarbexLEDStatus.h"
#include "services/KSQueuedService.h"
#include "services/KSServiceRequestOperation.h"

namespace kestrune {

class KSHarbexStatusLEDRequesterOperation : public KSServiceRequestOperation<bool, KSRequestGetHarbexLEDStatus> {
public:
    KSHarbexStatusLEDRequesterOperation(std::shared_ptr<KSGatewayConnector> connector, SuccessHandler onSuccess,
                                        FailureHandler onFailure);
};

class KSHarbexStatusLEDRequester : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;
    std::shared_ptr<KSCancelableOperationProtocol> requestStatusWithSuccessHandler(
        std::function<void(bool)> successHandler, std::function<void(KSUILayerError)> failureHandler);
};

}  // namespace kestrune
