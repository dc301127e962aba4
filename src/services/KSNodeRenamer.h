#pragma once
// Renames one device of the home network (a topology node by its key, or a handset by its line).
//
//   renamer->renameNodeWithKey(node->key(), "Living room", [] { done(); }, [](KSUILayerError e) { showError(e); });
//
// Traps: nothing to cancel: the handlers are held by the request until it answers. Exactly one handler is
// called, on the main thread; a null one is skipped.
#include <functional>
#include <memory>
#include <string>

#include "gateway/KSRequestResult.h"

namespace kestrune {

class KSGatewayConnector;

class KSNodeRenamer {
public:
    explicit KSNodeRenamer(std::shared_ptr<KSGatewayConnector> connector) : connector_(std::move(connector)) {}

    void renameNodeWithKey(const std::string& key, const std::string& name, std::function<void()> successHandler,
                           std::function<void(KSUILayerError)> failureHandler);

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
};

}  // namespace kestrune
