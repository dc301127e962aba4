#pragma once
// Reads the address of the gateway's first VPN device (operator platform call).
//
//   auto r = std::make_shared<KSRequestVPNGetDevice>(connector);
//   ... r->ipAddress() after success (nullopt when there is no device)
//
// Trap: an empty device list is a good answer; a first device without "ipAddress" fails the call.
#include <mutex>
#include <optional>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestVPNGetDevice : public KSRequest {
public:
    KSRequestVPNGetDevice(std::shared_ptr<KSGatewayConnector> connector,
                          std::int64_t retryPolicy = KSRequestRetryPolicyNormal, double customHttpTimeout = 10.0);
    const char* className() const override { return "KSRequestVPNGetDevice"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::optional<std::string> ipAddress() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> ipAddress_;
};

}  // namespace kestrune
