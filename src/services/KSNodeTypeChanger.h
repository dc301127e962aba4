#pragma once
// Changes the device type (icon key, see KSDeviceIconsCache) of one node.
//
//   changer->changeNodeTypeWithKey(node->key(), "printer", [] { reload(); }, [](KSUILayerError e) { ... });
//
// Traps: success is reported 3.0 s after the gateway's answer (the gateway needs the time before a topology
// read shows the new type); failure at once. Exactly one handler, on the main thread; a null one is skipped.
#include <functional>
#include <memory>
#include <string>

#include "gateway/KSRequestResult.h"

namespace kestrune {

class KSGatewayConnector;

class KSNodeTypeChanger {
public:
    static constexpr double kSuccessDelay = 3.0;

    explicit KSNodeTypeChanger(std::shared_ptr<KSGatewayConnector> connector) : connector_(std::move(connector)) {}

    void changeNodeTypeWithKey(const std::string& key, const std::string& typeToSet,
                               std::function<void()> successHandler, std::function<void(KSUILayerError)> failureHandler);

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
};

}  // namespace kestrune
