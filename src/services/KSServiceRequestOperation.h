#pragma once
// The job of a queued device service that runs one gateway request: makes the request when the queue starts
// it, and on the answer (main thread) calls exactly one of its two handlers, then finishes. The value handed to
// the success handler is read from the request by `readValue`.
//
//   auto op = std::make_shared<KSServiceRequestOperation<std::optional<std::string>, KSRequestWANStatus>>(
//       "KSWANStatusRequesterOperation", connector,
//       [](auto& c) { return std::make_shared<KSRequestWANStatus>(c, KSRequestRetryPolicyNormal); },
//       [](const KSRequestWANStatus& r) { return r.ipAddress(); }, onSuccess, onFailure);
//
// Traps: a cancelled job (or one already released by its queue) never calls a handler, even when its answer
// arrives later; a null handler is never called.
#include <functional>
#include <memory>
#include <string>

#include "gateway/KSAsyncOperation.h"
#include "gateway/KSRequest.h"
#include "gateway/KSRequestResult.h"

namespace kestrune {

class KSGatewayConnector;

template <typename Value, typename Request>
class KSServiceRequestOperation : public KSAsyncOperation {
public:
    using SuccessHandler = std::function<void(Value)>;
    using FailureHandler = std::function<void(KSUILayerError)>;
    using MakeRequest = std::function<std::shared_ptr<Request>(const std::shared_ptr<KSGatewayConnector>&)>;
    using ReadValue = std::function<Value(const Request&)>;

    KSServiceRequestOperation(const std::string& className, std::shared_ptr<KSGatewayConnector> connector,
                              MakeRequest makeRequest, ReadValue readValue, SuccessHandler onSuccess,
                              FailureHandler onFailure)
        : KSAsyncOperation(className), connector_(std::move(connector)), makeRequest_(std::move(makeRequest)),
          readValue_(std::move(readValue)), onSuccess_(std::move(onSuccess)), onFailure_(std::move(onFailure)) {
        setReady(true);
    }

    void main() override {
        auto request = makeRequest_(connector_);
        std::weak_ptr<KSServiceRequestOperation> weakSelf =
            std::static_pointer_cast<KSServiceRequestOperation>(shared_from_this());
        performRequest(request, [weakSelf, request](std::int64_t result) {
            auto self = weakSelf.lock();
            if (!self) return;
            if (result != KSRequestResultSucceeded) {
                if (self->onFailure_) self->onFailure_(uiLayerErrorFromRequestResult(result));
            } else if (self->onSuccess_) {
                self->onSuccess_(self->readValue_(*request));
            }
            self->finish();
        });
    }

    const std::shared_ptr<KSGatewayConnector>& connector() const { return connector_; }

private:
    const std::shared_ptr<KSGatewayConnector> connector_;
    const MakeRequest makeRequest_;
    const ReadValue readValue_;
    const SuccessHandler onSuccess_;
    const FailureHandler onFailure_;
};

}  // namespace kestrune
