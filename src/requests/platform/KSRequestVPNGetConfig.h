#pragma once
// Reads the gateway's VPN server configuration: switched on or not, user name, password and pre-shared key
// (operator platform call).
//
//   auto r = std::make_shared<KSRequestVPNGetConfig>(connector);
//   ... r->enabled(), r->username() after success
//
// Traps: the password and the pre-shared key are masked in every log line from the moment the answer is read,
// before the answer itself is logged. All four members must be there ("presharedkey" with a lower-case k).
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestVPNGetConfig : public KSRequest {
public:
    KSRequestVPNGetConfig(std::shared_ptr<KSGatewayConnector> connector,
                          std::int64_t retryPolicy = KSRequestRetryPolicyNormal, double customHttpTimeout = 10.0);
    const char* className() const override { return "KSRequestVPNGetConfig"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;
    void registerSecretsInResponse(const platform::JSON& response) override;

    bool enabled() const { return enabled_.load(); }
    std::optional<std::string> username() const;
    std::optional<std::string> password() const;
    std::optional<std::string> presharedKey() const;

private:
    std::atomic<bool> enabled_{false};
    mutable std::mutex mutex_;
    std::optional<std::string> username_;
    std::optional<std::string> password_;
    std::optional<std::string> presharedKey_;
};

}  // namespace kestrune
