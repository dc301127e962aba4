#pragma once
// Removes a paired Wi-Fi extender from the home network by its node key.
//
//   auto r = std::make_shared<KSRequestUnpairMeshel>(connector, nodeKey);   // one attempt, 0.5 s time-out
//
// Traps: every answer is accepted, with or without "status"; the convenience constructor uses retry policy
// None, and every form waits 0.5 s for the answer, not the usual 10 s.
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestUnpairMeshel : public KSRequest {
public:
    KSRequestUnpairMeshel(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy, std::string deviceKey);
    KSRequestUnpairMeshel(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey);
    const char* className() const override { return "KSRequestUnpairMeshel"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    const std::string& deviceKey() const { return deviceKey_; }

private:
    const std::string deviceKey_;
};

}  // namespace kestrune
