#pragma once
// Reads whether WPS is switched on.
//
//   auto r = std::make_shared<KSRequestGetWPS>(connector);
//   ... r->wpsEnabled() after success
//
// Trap: reads the top-level "data"."WPSEnable" without looking at "status"; without it the call fails.
#include <atomic>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestGetWPS : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestGetWPS"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    bool wpsEnabled() const { return wpsEnabled_.load(); }

private:
    std::atomic<bool> wpsEnabled_{false};
};

}  // namespace kestrune
