#pragma once
// Reads whether the gateway knows a mobile-network booster (devices tagged "netwwan") and whether one is active.
//
//   auto r = std::make_shared<KSRequestHXPresence>(connector);
//   ... r->boosterPresent(), r->boosterActive() after success
//
// Trap: devices without an "Active" member are skipped; an active booster wins over inactive ones in any order.
#include <atomic>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestHXPresence : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestHXPresence"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    bool boosterPresent() const { return boosterPresent_.load(); }
    bool boosterActive() const { return boosterActive_.load(); }

private:
    std::atomic<bool> boosterPresent_{false};
    std::atomic<bool> boosterActive_{false};
};

}  // namespace kestrune
