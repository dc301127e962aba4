#include "services/KSHarbexStatusLEDRequester.h"

namespace kestrune {

KSHarbexStatusLEDRequesterOperation::KSHarbexStatusLEDRequesterOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                                         SuccessHandler onSuccess,
                                                                         FailureHandler onFailure)
    : KSServiceRequestOperation(
          "KSHarbexStatusLEDRequesterOperation", std::move(connector),
          [](const std::shared_ptr<KSGatewayConnector>& c) {
              return std::make_shared<KSRequestGetHarbexLEDStatus>(c, KSRequestRetryPolicyNormal);
          },
          [](const KSRequestGetHarbexLEDStatus& r) { return r.autoSwitchOff(); }, std::move(onSuccess),
          std::move(onFailure)) {}

std::shared_ptr<KSCancelableOperationProtocol> KSHarbexStatusLEDRequester::requestStatusWithSuccessHandler(
    std::function<void(bool)> successHandler, std::function<void(KSUILayerError)> failureHandler) {
    return enqueue(std::make_shared<KSHarbexStatusLEDRequesterOperation>(connector(), std::move(successHandler),
                                                                         std::move(failureHandler)));
}

}  // namespace kestrune
