#include "services/KSApplicationSwitchRequester.h"

namespace kestrune {

KSApplicationSwitchRequesterOperation::KSApplicationSwitchRequesterOperation(
    std::shared_ptr<KSGatewayConnector> connector, SuccessHandler onSuccess, FailureHandler onFailure)
    : KSServiceRequestOperation(
          "KSApplicationSwitchRequesterOperation", std::move(connector),
          [](const std::shared_ptr<KSGatewayConnector>& c) {
              return std::make_shared<KSRequestApplicationSwitch>(c, KSRequestRetryPolicyNone);
          },
          [](const KSRequestApplicationSwitch& r) { return r.state(); }, std::move(onSuccess), std::move(onFailure)) {}

std::shared_ptr<KSCancelableOperationProtocol> KSApplicationSwitchRequester::requestApplicationSwitchWithSuccessHandler(
    std::function<void(KSApplicationSwitchState)> successHandler, std::function<void(KSUILayerError)> failureHandler) {
    return enqueue(std::make_shared<KSApplicationSwitchRequesterOperation>(connector(), std::move(successHandler),
                                                                           std::move(failureHandler)));
}

bool KSApplicationSwitchRequester::isSupported() const { return gatewayType() == 1; }

}  // namespace kestrune
