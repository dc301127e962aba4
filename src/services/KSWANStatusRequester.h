#pragma once
// Reads the gateway's external IPv4 address for the device details.
//
//   token = requester->requestStatusWithSuccessHandler(
//       [](std::optional<std::string> address) { ... }, [](KSUILayerError error) { ... });
#include <optional>
#include <string>

#include "requests/common/KSRequestWANStatus.h"
#include "services/KSQueuedService.h"
#include "services/KSServiceRequestOperation.h"

namespace kestrune {

class KSWANStatusRequesterOperation
    : public KSServiceRequestOperation<std::optional<std::string>, KSRequestWANStatus> {
public:
    KSWANStatusRequesterOperation(std::shared_ptr<KSGatewayConnector> connector, SuccessHandler onSuccess,
                                  FailureHandler onFailure);
};

class KSWANStatusRequester : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;
    std::shared_ptr<KSCancelableOperationProtocol> requestStatusWithSuccessHandler(
        std::function<void(std::optional<std::string>)> successHandler,
        std::function<void(KSUILayerError)> failureHandler);
};

}  // namespace kestrune
