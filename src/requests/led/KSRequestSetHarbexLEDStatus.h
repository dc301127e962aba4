#pragma once
// Sets whether the gateway's status LED switches itself off (after 10 s) or stays on.
//
//   auto r = std::make_shared<KSRequestSetHarbexLEDStatus>(connector, KSRequestRetryPolicyNone, true);
//
// Trap: the flag goes out as the text "true"/"false"; the call succeeds only when "status" reads as 1 (true).
#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestSetHarbexLEDStatus : public KSRequest {
public:
    KSRequestSetHarbexLEDStatus(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                bool autoSwitchOff);
    KSRequestSetHarbexLEDStatus(std::shared_ptr<KSGatewayConnector> connector, bool autoSwitchOff);
    const char* className() const override { return "KSRequestSetHarbexLEDStatus"; }
    bool isWrite() const override { return true; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    bool autoSwitchOff() const { return autoSwitchOff_; }

private:
    const bool autoSwitchOff_;
};

}  // namespace kestrune
