#pragma once
// Reads the gateway's network event log; the events are kept as the gateway's JSON objects.
//
//   auto r = std::make_shared<KSRequestNetworkLogs>(connector);
//   ... r->networkEvents() (a JSON array, or nullopt) after success
#include <mutex>
#include <optional>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestNetworkLogs : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "KSRequestNetworkLogs"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::optional<platform::JSON> networkEvents() const;

private:
    mutable std::mutex mutex_;
    platform::JSONRef networkEvents_;
};

}  // namespace kestrune
