#include "services/KSWANStatusRequester.h"

namespace kestrune {

KSWANStatusRequesterOperation::KSWANStatusRequesterOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                             SuccessHandler onSuccess, FailureHandler onFailure)
    : KSServiceRequestOperation(
          "KSWANStatusRequesterOperation", std::move(connector),
          [](const std::shared_ptr<KSGatewayConnector>& c) {
              return std::make_shared<KSRequestWANStatus>(c, KSRequestRetryPolicyNormal);
          },
          [](const KSRequestWANStatus& r) { return r.ipAddress(); }, std::move(onSuccess), std::move(onFailure)) {}

std::shared_ptr<KSCancelableOperationProtocol> KSWANStatusRequester::requestStatusWithSuccessHandler(
    std::function<void(std::optional<std::string>)> successHandler, std::function<void(KSUILayerError)> failureHandler) {
    return enqueue(std::make_shared<KSWANStatusRequesterOperation>(connector(), std::move(successHandler),
                                                                   std::move(failureHandler)));
}

}  // namespace kestrune
