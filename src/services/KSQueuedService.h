#pragma once
// Base of the device services that queue one job per call: keeps the gateway connector and a serial operation
// queue (one job at a time, in the order of the calls), and hands each queued job back as a cancel token.
//
//   class KSWANStatusRequester : public KSQueuedService {
//       std::shared_ptr<KSCancelableOperationProtocol> requestStatus(...) { return enqueue(std::make_shared<Op>(...)); }
//   };
//   std::weak_ptr<KSCancelableOperationProtocol> token = requester->requestStatus(...);   // keep it weakly
//
// Traps: a token held strongly keeps a finished job alive, which is harmless (a cancelled job never delivers),
// but keep it weakly as the screens do. The services never check isSupported themselves: callers do.
#include <atomic>
#include <memory>
#include <mutex>

#include "gateway/KSAsyncOperation.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "platform/foundation/OperationQueue.h"

namespace kestrune {

class KSGatewayConnector;

class KSQueuedService {
public:
    explicit KSQueuedService(std::shared_ptr<KSGatewayConnector> connector);
    virtual ~KSQueuedService() = default;

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }
    platform::OperationQueue& operationQueue() { return operationQueue_; }
    /// Whether this service serves the host's own queries (the end of a flow does not cancel its jobs).
    bool hostQueries() const { return hostQueries_.load(); }
    void setHostQueries(bool value) { hostQueries_ = value; }

protected:
    /// Marks the job to finish at once when cancelled, queues it and answers it as the token.
    std::shared_ptr<KSCancelableOperationProtocol> enqueue(const std::shared_ptr<KSAsyncOperation>& operation);
    /// The connector's gateway model, read under the service's lock.
    std::uint64_t gatewayType() const;

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
    platform::OperationQueue operationQueue_;
    std::atomic<bool> hostQueries_{false};
    mutable std::mutex mutex_;
};

}  // namespace kestrune
