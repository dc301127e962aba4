#pragma once
// One topology cycle answered with a KSTopologyOverview: the device list's way to read the home network.
//
//   auto discoverer = services->topologyDiscoverer();
//   std::weak_ptr<KSCancelableOperationProtocol> token = discoverer->discoverNodesWithSuccessHandler(
//       [](const std::shared_ptr<KSTopologyOverview>& overview) { ... },
//       [](KSUILayerError error) { ... });
//   if (auto t = token.lock()) t->cancel();   // the screen went away: nothing is reported
//
// Exactly one handler is called, on the main thread, unless the job was cancelled. Jobs run one at a time on the
// discoverer's own queue. Keep the token weakly; the queue holds the job until it finishes.
#include <functional>
#include <memory>

#include "gateway/KSAsyncOperation.h"
#include "gateway/KSRequestResult.h"
#include "model/KSTopologyOverview.h"
#include "platform/foundation/OperationQueue.h"

namespace kestrune {

class KSGatewayConnector;

class KSTopologyDiscovererOperation : public KSAsyncOperation {
public:
    using SuccessHandler = std::function<void(const std::shared_ptr<KSTopologyOverview>& overview)>;
    using FailureHandler = std::function<void(KSUILayerError error)>;

    KSTopologyDiscovererOperation(std::shared_ptr<KSGatewayConnector> connector, SuccessHandler onSuccess,
                                  FailureHandler onFailure);
    void main() override;

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
    const SuccessHandler onSuccess_;
    const FailureHandler onFailure_;
};

class KSTopologyDiscoverer {
public:
    explicit KSTopologyDiscoverer(std::shared_ptr<KSGatewayConnector> connector);

    std::shared_ptr<KSCancelableOperationProtocol> discoverNodesWithSuccessHandler(
        KSTopologyDiscovererOperation::SuccessHandler successHandler,
        KSTopologyDiscovererOperation::FailureHandler failureHandler);

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }
    platform::OperationQueue& operationQueue() { return operationQueue_; }
    /// Whether this discoverer serves the host's own queries (the end of a flow does not cancel its jobs).
    bool hostQueries() const { return hostQueries_; }
    void setHostQueries(bool value) { hostQueries_ = value; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
    platform::OperationQueue operationQueue_;
    bool hostQueries_ = false;
};

}  // namespace kestrune
