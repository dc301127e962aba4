#pragma once
// Unpairs one extender, one request at a time in the order asked. The completion runs whatever the gateway
// answered (the unpair call accepts any answer).
//
//   services->unpairRequester()->requestUnpairWithDeviceKey("3C:58:5D:10:20:02", [] { ... });   // main thread
//
// Traps: a request for an empty key is never sent (its completion still runs); a cancelled request reports
// nothing.
#include <functional>
#include <string>

#include "gateway/KSAsyncOperation.h"
#include "services/KSQueuedService.h"

namespace kestrune {

class KSMZUnpairOperation : public KSAsyncOperation {
public:
    using CompletionHandler = std::function<void()>;
    KSMZUnpairOperation(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey,
                        CompletionHandler completionHandler);
    void main() override;

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }
    const std::string& deviceKey() const { return deviceKey_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
    const std::string deviceKey_;
    const CompletionHandler completionHandler_;
};

class KSMZUnpairRequester : public KSQueuedService {
public:
    using KSQueuedService::KSQueuedService;
    std::shared_ptr<KSCancelableOperationProtocol> requestUnpairWithDeviceKey(
        const std::string& deviceKey, KSMZUnpairOperation::CompletionHandler completionHandler);
};

}  // namespace kestrune
