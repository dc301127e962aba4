#pragma once
// Whether a booster is present on the gateway and active: one presence read, no queue.
// Pairing detection polls it while the user installs a booster.
//
//   std::weak_ptr<KSCancelableOperationProtocol> read = services->hxPresenceChecker()->
//       requestBoosterPresenceWithSuccessHandler([](bool presentAndActive) { ... }, [](KSUILayerError error) { ... });
//   if (auto running = read.lock()) running->cancel();   // the read ends; no handler is called
//
// Exactly one handler is called, on the main thread, unless the read is cancelled through the token it answers:
// then the exchange ends at once and neither handler is called.
#include <functional>
#include <memory>

#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSRequestResult.h"

namespace kestrune {

class KSGatewayConnector;

class KSHXPresenceChecker {
public:
    explicit KSHXPresenceChecker(std::shared_ptr<KSGatewayConnector> connector) : connector_(std::move(connector)) {}

    /// Starts one presence read and answers it as a cancel token (kept alive by the read until it answers).
    std::shared_ptr<KSCancelableOperationProtocol> requestBoosterPresenceWithSuccessHandler(
        std::function<void(bool presentAndActive)> successHandler, std::function<void(KSUILayerError)> failureHandler);

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
};

}  // namespace kestrune
