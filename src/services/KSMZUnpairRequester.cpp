#include "services/KSMZUnpairRequester.h"

#include "platform/foundation/DispatchQueue.h"
#include "requests/meshel/KSRequestUnpairMeshel.h"

namespace kestrune {

KSMZUnpairOperation::KSMZUnpairOperation(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey,
                                         CompletionHandler completionHandler)
    : KSAsyncOperation("KSMZUnpairOperation"), connector_(std::move(connector)), deviceKey_(std::move(deviceKey)),
      completionHandler_(std::move(completionHandler)) {
    setWrite(true);
    setReady(true);
}

void KSMZUnpairOperation::main() {
    std::weak_ptr<KSMZUnpairOperation> weakSelf = std::static_pointer_cast<KSMZUnpairOperation>(shared_from_this());
    auto complete = [weakSelf] {
        auto self = weakSelf.lock();
        if (!self || self->isCancelled()) return;
        if (self->completionHandler_) self->completionHandler_();
        self->finish();
    };
    if (deviceKey_.empty()) {
        // Without a key there is no extender to address.
        platform::DispatchQueue::main()->async(complete);
        return;
    }
    auto request = std::make_shared<KSRequestUnpairMeshel>(connector_, deviceKey_);
    performRequest(request, [complete, request](std::int64_t) { complete(); });
}

std::shared_ptr<KSCancelableOperationProtocol> KSMZUnpairRequester::requestUnpairWithDeviceKey(
    const std::string& deviceKey, KSMZUnpairOperation::CompletionHandler completionHandler) {
    return enqueue(std::make_shared<KSMZUnpairOperation>(connector(), deviceKey, std::move(completionHandler)));
}

}  // namespace kestrune
