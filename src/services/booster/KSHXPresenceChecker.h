#pragma once
// Whether a booster is present on the gateway and active: one presence read, no queue, no cancel token.
// Pairing detection polls it while the user installs a booster.
//
//   services->hxPresenceChecker()->requestBoosterPresenceWithSuccessHandler(
//       [](bool presentAndActive) { ... }, [](KSUILayerError error) { ... });
//
// Exactly one handler is called, on the main thread. The caller that no longer wants the answer must ignore it
// itself (capture weakly and test its own state).
#include <functional>
#include <memory>

#include "gateway/KSRequestResult.h"

namespace kestrune {

class KSGatewayConnector;

class KSHXPresenceChecker {
public:
    explicit KSHXPresenceChecker(std::shared_ptr<KSGatewayConnector> connector) : connector_(std::move(connector)) {}

    void requestBoosterPresenceWithSuccessHandler(std::function<void(bool presentAndActive)> successHandler,
                                                  std::function<void(KSUILayerError)> failureHandler);

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
};

}  // namespace kestrune
