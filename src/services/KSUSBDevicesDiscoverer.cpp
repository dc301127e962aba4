#include "services/KSUSBDevicesDiscoverer.h"

namespace kestrune {

KSUSBDevicesDiscovererOperation::KSUSBDevicesDiscovererOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                                 SuccessHandler onSuccess, FailureHandler onFailure)
    : KSServiceRequestOperation(
          "KSUSBDevicesDiscovererOperation", std::move(connector),
          [](const std::shared_ptr<KSGatewayConnector>& c) {
              return std::make_shared<KSRequestDevicesUSB>(c, KSRequestRetryPolicyNone);
          },
          [](const KSRequestDevicesUSB& r) { return r.usbDevices().value_or(std::vector<KSUSBDevice>{}); },
          std::move(onSuccess), std::move(onFailure)) {}

std::shared_ptr<KSCancelableOperationProtocol> KSUSBDevicesDiscoverer::discoverUSBDevicesWithSuccessHandler(
    std::function<void(std::vector<KSUSBDevice>)> successHandler, std::function<void(KSUILayerError)> failureHandler) {
    return enqueue(std::make_shared<KSUSBDevicesDiscovererOperation>(connector(), std::move(successHandler),
                                                                     std::move(failureHandler)));
}

bool KSUSBDevicesDiscoverer::isSupported() const {
    const auto type = gatewayType();
    return type == 0 || type == 1;
}

}  // namespace kestrune
