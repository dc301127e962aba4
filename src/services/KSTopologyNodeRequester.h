#pragma once
// One topology cycle answered with one node, found by node key or by IPv4 address, and the number of extenders
// in the answer (online or offline, paired or not). A node that is not found is a success with null.
//
//   requester->requestNodeWithKey("HGW", KSTopologyNodeKeyTypeNodeKey,
//       [](const std::shared_ptr<KSTopologyNode>& node, std::uint64_t meshelCount) { ... },
//       [](KSUILayerError error) { ... });
//
// The key "HGW" with key type 0 answers the root gateway node even when the root has no "Name". With
// allowRetries false the call is tried once (retry policy None). Handlers run on the main thread; a cancelled
// job reports nothing; a key type other than 0 and 1 calls neither handler.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gateway/KSAsyncOperation.h"
#include "gateway/KSRequestResult.h"
#include "model/KSTopologyNode.h"
#include "model/KSTopologyOverview.h"
#include "platform/foundation/OperationQueue.h"

namespace kestrune {

class KSGatewayConnector;

class KSTopologyNodeRequesterOperation : public KSAsyncOperation {
public:
    using SuccessHandler = std::function<void(const std::shared_ptr<KSTopologyNode>& node, std::uint64_t meshelCount)>;
    using FailureHandler = std::function<void(KSUILayerError error)>;

    KSTopologyNodeRequesterOperation(std::shared_ptr<KSGatewayConnector> connector, std::optional<std::string> key,
                                     std::int64_t keyType, bool allowRetries, SuccessHandler onSuccessHandler,
                                     FailureHandler onFailureHandler);
    void main() override;

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }
    const std::optional<std::string>& key() const { return key_; }
    std::int64_t keyType() const { return keyType_; }
    bool allowRetries() const { return allowRetries_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
    const std::optional<std::string> key_;
    const std::int64_t keyType_;
    const bool allowRetries_;
    const SuccessHandler onSuccessHandler_;
    const FailureHandler onFailureHandler_;
};

class KSTopologyNodeRequester {
public:
    explicit KSTopologyNodeRequester(std::shared_ptr<KSGatewayConnector> connector);

    std::shared_ptr<KSCancelableOperationProtocol> requestNodeWithKey(
        std::optional<std::string> key, std::int64_t keyType, bool allowRetries,
        KSTopologyNodeRequesterOperation::SuccessHandler succesHandler,
        KSTopologyNodeRequesterOperation::FailureHandler failureHandler);
    /// The same with retries allowed.
    std::shared_ptr<KSCancelableOperationProtocol> requestNodeWithKey(
        std::optional<std::string> key, std::int64_t keyType,
        KSTopologyNodeRequesterOperation::SuccessHandler succesHandler,
        KSTopologyNodeRequesterOperation::FailureHandler failureHandler);

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }
    platform::OperationQueue& operationQueue() { return operationQueue_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
    platform::OperationQueue operationQueue_;
};

}  // namespace kestrune
