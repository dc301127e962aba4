#include "requests/common/KSRequestNextLogs.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {
namespace {
std::string firstOf(const platform::JSON& list) {
    return list.empty() ? std::string("(null)") : KSRequestCatalogue::dump(list.front());
}
std::string lastOf(const platform::JSON& list) {
    return list.empty() ? std::string("(null)") : KSRequestCatalogue::dump(list.back());
}
}  // namespace

KSRequestNextLogs::KSRequestNextLogs(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                     platform::JSON uniqueIDList)
    : KSRequest(std::move(connector), retryPolicy),
      uniqueIDList_(platform::share(uniqueIDList.is_array() ? std::move(uniqueIDList) : platform::JSON::array())) {}

KSRequestNextLogs::KSRequestNextLogs(std::shared_ptr<KSGatewayConnector> connector, platform::JSON uniqueIDList)
    : KSRequestNextLogs(std::move(connector), KSRequestRetryPolicyNormal, std::move(uniqueIDList)) {}

std::optional<platform::JSON> KSRequestNextLogs::cpuEvents() const {
    std::lock_guard lock(mutex_);
    return platform::copyOf(cpuEvents_);
}

platform::JSON KSRequestNextLogs::remainingUniqueIDList() const {
    std::lock_guard lock(mutex_);
    return remainingUniqueIDList_ ? *remainingUniqueIDList_ : platform::JSON::array();
}

std::optional<platform::URLRequest> KSRequestNextLogs::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    platform::JSON iterator = platform::JSON::object();
    iterator["_stream"] = "cpu";
    iterator["_uniqueid_list"] = *uniqueIDList_;
    KSLogDebug("Stream will request %lu records (first=%@ last=%@)", uniqueIDList_->size(), firstOf(*uniqueIDList_),
               lastOf(*uniqueIDList_));
    const auto body = KSRequestCatalogue::objectBody({{"nrecords", "686"}, {"iterator", iterator}});
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("GenLog:nextLogs"), body);
}

bool KSRequestNextLogs::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    if (!status->is_array()) {
        KSLogInfo("status node not found");
        return false;
    }
    platform::JSON remaining = *uniqueIDList_;
    for (const auto& event : *status) {
        const platform::JSON* id = platform::objectForKeyList(event, {"_meta", "_uniqueid"});
        if (!id || !(id->is_number() || id->is_string())) continue;
        const std::int64_t wanted = platform::integerValue(id);
        for (auto it = remaining.begin(); it != remaining.end(); ++it) {
            if ((it->is_number() || it->is_string()) && platform::integerValue(*it) == wanted) {
                remaining.erase(it);
                break;
            }
        }
    }
    {
        std::lock_guard lock(mutex_);
        cpuEvents_ = platform::share(*status);
        remainingUniqueIDList_ = platform::share(remaining);
    }
    KSLogDebug("Found %lu CPU events", status->size());
    KSLogDebug("Stream needs to request an additional %lu records (first=%@ last=%@)", remaining.size(),
               firstOf(remaining), lastOf(remaining));
    return true;
}

}  // namespace kestrune
