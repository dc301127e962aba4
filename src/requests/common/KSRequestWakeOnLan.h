#pragma once
// Sends a wake-on-LAN packet to one device by its key (three broadcasts, 60 s apart).
//
//   auto r = std::make_shared<KSRequestWakeOnLan>(connector, deviceKey);
//
// Trap: like the set calls, a "status" of exactly false (the gateway's refusal) fails; any other succeeds.
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestWakeOnLan : public KSRequest {
public:
    KSRequestWakeOnLan(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy, std::string deviceKey);
    KSRequestWakeOnLan(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey);
    const char* className() const override { return "KSRequestWakeOnLan"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    const std::string& deviceKey() const { return deviceKey_; }

private:
    const std::string deviceKey_;
};

}  // namespace kestrune
