#pragma once
// Reads the gateway's multipath TCP service: switched on or not, and its state.
//
//   auto r = std::make_shared<KSRequestMultipathTCP>(connector);
//   ... r->enable(), r->status() after success
//
// Traps: an unknown state text is Unknown and still a good answer. A "status" that is not an object (the
// gateway's refusal answers a null one) is no answer: the request fails.
#include <atomic>
#include <cstdint>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

enum KSMPTCPStatus : std::uint64_t {
    KSMPTCPStatusUnknown = 0,
    KSMPTCPStatusInactive = 1,
    KSMPTCPStatusError = 2,
    KSMPTCPStatusSuspended = 3,
    KSMPTCPStatusRunning = 4,
};

class KSRequestMultipathTCP : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestMultipathTCP"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    bool enable() const { return enable_.load(); }
    KSMPTCPStatus status() const { return status_.load(); }
    /// The name of a KSMPTCPStatus (the selector keeps its doubled letter).
    static std::string stringFromNKSMPTCPStatus(std::uint64_t status);

private:
    std::atomic<bool> enable_{false};
    std::atomic<KSMPTCPStatus> status_{KSMPTCPStatusUnknown};
};

}  // namespace kestrune
