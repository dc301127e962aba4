#pragma once
// Reads the gateway's WWAN mode: "MPTCP" (the booster's cellular link is used) or "Disable".
//
//   auto r = std::make_shared<KSRequestWWANMode>(connector);
//   ... r->mode() after success
//
// Traps: the text is compared exactly; an unknown text is Unknown and still a good answer. A "status" that is
// not a text (the gateway's refusal answers a null one) is no answer: the request fails.
#include <atomic>
#include <cstdint>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

enum KSWWANMode : std::uint64_t {
    KSWWANModeUnknown = 0,
    KSWWANModeDisabled = 1,
    KSWWANModeMPTCP = 2,
};

class KSRequestWWANMode : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestWWANMode"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    KSWWANMode mode() const { return mode_.load(); }
    static std::string stringFromKSWWANMode(std::uint64_t mode);

private:
    std::atomic<KSWWANMode> mode_{KSWWANModeUnknown};
};

}  // namespace kestrune
