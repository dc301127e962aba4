/*
 * Looks up a single node in one topology answer, by node key or by IPv4 address, and reports it
 * together with the count of the answer's extender nodes. The requester queues one job per call on
 * its own serial queue and hands that job back as the cancel token. The job picks its retry policy
 * from allowRetries and performs the request in main(). On success it chooses the lookup by
 * keyType.
 */
#include "services/KSTopologyNodeRequester.h"

#include "requests/common/KSRequestTopology.h"

namespace kestrune {

KSTopologyNodeRequesterOperation::KSTopologyNodeRequesterOperation(std::shared_ptr<KSGatewayConnector> connector,
                                                                   std::optional<std::string> key,
                                                                   std::int64_t keyType, bool allowRetries,
                                                                   SuccessHandler onSuccessHandler,
                                                                   FailureHandler onFailureHandler)
    : KSAsyncOperation("KSTopologyNodeRequesterOperation"),
      connector_(std::move(connector)),
      key_(std::move(key)),
      keyType_(keyType),
      allowRetries_(allowRetries),
      onSuccessHandler_(std::move(onSuccessHandler)),
      onFailureHandler_(std::move(onFailureHandler)) {
    setReady(true);
}

void KSTopologyNodeRequesterOperation::main() {
    // With allowRetries false the policy is None, so a failing call is reported after a single
    // try.
    auto request = std::make_shared<KSRequestTopology>(
        connector_, allowRetries_ ? KSRequestRetryPolicyNormal : KSRequestRetryPolicyNone);
    std::weak_ptr<KSTopologyNodeRequesterOperation> weakSelf =
        std::static_pointer_cast<KSTopologyNodeRequesterOperation>(shared_from_this());
    performRequest(request, [weakSelf, request](std::int64_t result) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (result != KSRequestResultSucceeded) {
            if (self->onFailureHandler_) self->onFailureHandler_(uiLayerErrorFromRequestResult(result));
            // Returning right after finish() keeps the lookup below from running on a failed
            // answer.
            self->finish();
            return;
        }
        // The count comes from all extender nodes of the answer and is taken before the lookup, so
        // it is reported whichever key type is used.
        const auto count = static_cast<std::uint64_t>(request->allMeshelNodes().size());
        // The optional stays empty when the key type matches neither branch; then no handler runs,
        // though the job still finishes.
        std::optional<std::shared_ptr<KSTopologyNode>> node;
        if (self->keyType_ == KSTopologyNodeKeyTypeIPv4Address) {
            node = request->nodeForIPAddress(self->key_);
        } else if (self->keyType_ == KSTopologyNodeKeyTypeNodeKey) {
            // The root gateway is taken without a walk, so a nameless root is found too.
            node = self->key_ == "HGW" ? request->harbexNode() : request->nodeForKey(self->key_);
        }
        if (node && self->onSuccessHandler_) self->onSuccessHandler_(*node, count);
        self->finish();
    });
}

KSTopologyNodeRequester::KSTopologyNodeRequester(std::shared_ptr<KSGatewayConnector> connector)
    : connector_(std::move(connector)) {
    operationQueue_.setMaxConcurrentOperationCount(1);
}

std::shared_ptr<KSCancelableOperationProtocol> KSTopologyNodeRequester::requestNodeWithKey(
    std::optional<std::string> key, std::int64_t keyType, bool allowRetries,
    KSTopologyNodeRequesterOperation::SuccessHandler succesHandler,
    KSTopologyNodeRequesterOperation::FailureHandler failureHandler) {
    auto operation = std::make_shared<KSTopologyNodeRequesterOperation>(
        connector_, std::move(key), keyType, allowRetries, std::move(succesHandler), std::move(failureHandler));
    // A job cancelled through the returned token finishes at once, which frees the serial queue
    // for the next lookup.
    operation->setFinishOnCancel(true);
    operationQueue_.addOperation(operation);
    return operation;
}

std::shared_ptr<KSCancelableOperationProtocol> KSTopologyNodeRequester::requestNodeWithKey(
    std::optional<std::string> key, std::int64_t keyType,
    KSTopologyNodeRequesterOperation::SuccessHandler succesHandler,
    KSTopologyNodeRequesterOperation::FailureHandler failureHandler) {
    return requestNodeWithKey(std::move(key), keyType, true, std::move(succesHandler), std::move(failureHandler));
}

}  // namespace kestrune
