#pragma once
// Makes one change to the gateway's Wi-Fi configuration, described by a KSRequestSetWLANConfigTask.
//
//   auto r = std::make_shared<KSRequestSetWLANConfig>(connector,
//                std::make_shared<KSRequestSetWLANConfigTaskToggle24ghzSSIDBroadcast>(true));
//
// Traps: a task without parameters leaves the call without a URL request: it is not sent and ends FailedOther.
// A "status" of exactly false fails the call.
#include <memory>

#include "gateway/KSRequest.h"
#include "requests/meshel/KSRequestSetWLANConfigTask.h"

namespace kestrune {

class KSRequestSetWLANConfig : public KSRequest {
public:
    KSRequestSetWLANConfig(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                           std::shared_ptr<KSRequestSetWLANConfigTask> task);
    KSRequestSetWLANConfig(std::shared_ptr<KSGatewayConnector> connector, std::shared_ptr<KSRequestSetWLANConfigTask> task);
    const char* className() const override { return "KSRequestSetWLANConfig"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    const std::shared_ptr<KSRequestSetWLANConfigTask>& task() const { return task_; }

private:
    const std::shared_ptr<KSRequestSetWLANConfigTask> task_;
};

}  // namespace kestrune
