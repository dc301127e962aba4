#pragma once
// Lists the storage devices plugged into the gateway for the device list.
//
//   if (discoverer->isSupported()) token = discoverer->discoverUSBDevicesWithSuccessHandler(
//       [](const std::vector<KSUSBDevice>& devices) { ... }, [](KSUILayerError error) { ... });
//
// Traps: supported on gateway models 0 and 1; the service does not check it itself. A good answer without a
// list hands an empty list.
#include <vector>

#include "requests/usb/KSRequestDevicesUSB.h"
#include "services/KSQueuedService.h"
#include "services/KSServiceRequestOperation.h"

namespace kestrune {

class KSUSBDevicesDiscovererOperation : public KSServiceRequestOperation<std::vector<KSUSBDevice>, KSRequestDevicesUSB> {
public:
    KSUSBDevicesDiscovererOperation(std::shared_ptr<KSGatewayConnector> connector, SuccessHandler onSuccess,
                                    FailureHandler onFailure);
};

class KSUSBDevicesDiscoverer : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;
    std::shared_ptr<KSCancelableOperationProtocol> discoverUSBDevicesWithSuccessHandler(
        std::function<void(std::vector<KSUSBDevice>)> successHandler, std::function<void(KSUILayerError)> failureHandler);
    bool isSupported() const;
};

}  // namespace kestrune
