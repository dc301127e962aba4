#pragma once
// Opens the gateway's log stream: the stream name and the ids of its records. KSRequestNextLogs then fetches
// records by id.
//
//   auto r = std::make_shared<KSRequestReadLogs>(connector);
//   ... r->stream(), r->uniqueIDList() after success
#include <mutex>
#include <optional>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestReadLogs : public KSRequest {
public:
    KSRequestReadLogs(std::shared_ptr<KSGatewayConnector> connector,
                      std::int64_t retryPolicy = KSRequestRetryPolicyNormal, double customHttpTimeout = 10.0);
    const char* className() const override { return "KSRequestReadLogs"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    std::optional<std::string> stream() const;
    std::optional<platform::JSON> uniqueIDList() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> stream_;
    platform::JSONRef uniqueIDList_;
};

}  // namespace kestrune
