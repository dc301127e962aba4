#include "services/KSQueuedService.h"

#include "gateway/KSGatewayConnector.h"

namespace kestrune {

KSQueuedService::KSQueuedService(std::shared_ptr<KSGatewayConnector> connector) : connector_(std::move(connector)) {
    operationQueue_.setMaxConcurrentOperationCount(1);
}

std::shared_ptr<KSCancelableOperationProtocol> KSQueuedService::enqueue(const std::shared_ptr<KSAsyncOperation>& operation) {
    operation->setFinishOnCancel(true);
    operation->setHostQuery(hostQueries_.load());
    // A change queued while its flow runs is waited for by the flow's end, not refused on its way.
    if (operation->isWrite() && !hostQueries_.load()) operation->holdFlowWrite();
    operationQueue_.addOperation(operation);
    return operation;
}

std::uint64_t KSQueuedService::gatewayType() const {
    std::lock_guard lock(mutex_);
    return connector_ ? connector_->gatewayType() : 0;
}

}  // namespace kestrune
