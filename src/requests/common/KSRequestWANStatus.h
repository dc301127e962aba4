#pragma once
// Reads the gateway's external IPv4 address and WAN link type.
//
//   auto r = std::make_shared<KSRequestWANStatus>(connector);
//   r->performRequestWithCompletion([r](std::int64_t result) { if (result == 0) show(r->ipAddress()); });
//
// Trap: "status" must be true and "data"."IPAddress" a string, or the call fails; an unknown link type is
// Unknown, not a failure.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

enum KSWanLinktype : std::uint64_t {
    KSWanLinktypeUnknown = 0,
    KSWanLinktypeFiber = 1,  // "ethernet"
    KSWanLinktypeDSL = 2,    // "dsl"
    KSWanLinktypeVDSL = 3,   // "vdsl"
    KSWanLinktypeGFast = 4,  // "g.fast"
};

class KSRequestWANStatus : public KSRequest {
public:
    KSRequestWANStatus(std::shared_ptr<KSGatewayConnector> connector,
                       std::int64_t retryPolicy = KSRequestRetryPolicyNormal, double customHttpTimeout = 10.0);
    const char* className() const override { return "KSRequestWANStatus"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::optional<std::string> ipAddress() const;
    KSWanLinktype wanLinktype() const;
    static std::string stringFromKSWanLinktype(std::uint64_t type);

private:
    mutable std::mutex mutex_;
    std::optional<std::string> ipAddress_;
    KSWanLinktype wanLinktype_ = KSWanLinktypeUnknown;
};

}  // namespace kestrune
