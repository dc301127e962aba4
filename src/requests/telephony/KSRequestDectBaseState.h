#pragma once
// Reads whether the gateway's DECT base station is switched on.
//
//   auto r = std::make_shared<KSRequestDectBaseState>(connector, KSRequestRetryPolicyNone);
//   ... r->dectEnabled() after success
//
// Trap: {"status":false} is a good answer (DECT off); only a missing "status" (or one that is no flag) fails.
#include <atomic>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestDectBaseState : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestDectBaseState"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    bool dectEnabled() const { return dectEnabled_.load(); }

private:
    std::atomic<bool> dectEnabled_{false};
};

}  // namespace kestrune
