/*
 * Runs one topology request per job on a serial queue and hands the caller either a
 * KSTopologyOverview built from the answer or a KSUILayerError. KSTopologyDiscoverer builds each
 * job, marks it to finish when cancelled, copies its host-query flag into it and queues it. The
 * job's main() performs the request and reports through its handlers before finishing.
 */
#include "services/KSTopologyDiscoverer.h"

#include "requests/common/KSRequestTopology.h"

namespace kestrune {

KSTopologyDiscovererOperation::KSTopologyDiscovererOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                             SuccessHandler onSuccess, FailureHandler onFailure)
    : KSAsyncOperation("KSTopologyDiscovererOperation"),
      connector_(std::move(connector)),
      onSuccess_(std::move(onSuccess)),
      onFailure_(std::move(onFailure)) {
    setReady(true);
}

void KSTopologyDiscovererOperation::main() {
    auto request = std::make_shared<KSRequestTopology>(connector_);
    // Only a weak reference to the job is captured, so a job released by its queue before the
    // answer reports nothing; the request is captured strongly so it can be read in the answer.
    std::weak_ptr<KSTopologyDiscovererOperation> weakSelf =
        std::static_pointer_cast<KSTopologyDiscovererOperation>(shared_from_this());
    performRequest(request, [weakSelf, request](std::int64_t result) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (result != KSRequestResultSucceeded) {
            if (self->onFailure_) self->onFailure_(uiLayerErrorFromRequestResult(result));
        } else {
            auto overview = std::make_shared<KSTopologyOverview>(request);
            if (self->onSuccess_) self->onSuccess_(overview);
        }
        // finish() comes after either handler, so the serial queue starts the next job only once
        // this one has reported.
        self->finish();
    });
}

KSTopologyDiscoverer::KSTopologyDiscoverer(std::shared_ptr<KSGatewayConnector> connector)
    : connector_(std::move(connector)) {
    operationQueue_.setMaxConcurrentOperationCount(1);
}

std::shared_ptr<KSCancelableOperationProtocol> KSTopologyDiscoverer::discoverNodesWithSuccessHandler(
    KSTopologyDiscovererOperation::SuccessHandler successHandler,
    KSTopologyDiscovererOperation::FailureHandler failureHandler) {
    auto operation = std::make_shared<KSTopologyDiscovererOperation>(connector_, std::move(successHandler),
                                                                     std::move(failureHandler));
    operation->setFinishOnCancel(true);
    operation->setHostQuery(hostQueries_);
    operationQueue_.addOperation(operation);
    return operation;
}

}  // namespace kestrune
