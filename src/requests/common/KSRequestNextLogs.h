#pragma once
// Fetches CPU log records by id and answers which of the asked ids are still missing, so a caller can repeat
// it with remainingUniqueIDList() until that list is empty.
//
//   auto r = std::make_shared<KSRequestNextLogs>(connector, readLogs->uniqueIDList().value());
//   ... r->cpuEvents(), r->remainingUniqueIDList() after success
#include <mutex>
#include <optional>

#include "gateway/KSRequest.h"

namespace kestrune {

class KSRequestNextLogs : public KSRequest {
public:
    /// `uniqueIDList` is a JSON array of record ids (numbers); anything else is taken as an empty list.
    KSRequestNextLogs(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                      platform::JSON uniqueIDList);
    KSRequestNextLogs(std::shared_ptr<KSGatewayConnector> connector, platform::JSON uniqueIDList);
    const char* className() const override { return "KSRequestNextLogs"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    const platform::JSON& uniqueIDList() const { return *uniqueIDList_; }
    std::optional<platform::JSON> cpuEvents() const;
    platform::JSON remainingUniqueIDList() const;

private:
    const platform::JSONRef uniqueIDList_;  // never null
    mutable std::mutex mutex_;
    platform::JSONRef cpuEvents_;
    platform::JSONRef remainingUniqueIDList_;  // null: an empty list
};

}  // namespace kestrune
