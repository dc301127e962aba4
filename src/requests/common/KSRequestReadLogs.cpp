#include "requests/common/KSRequestReadLogs.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestReadLogs::KSRequestReadLogs(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                     double customHttpTimeout)
    : KSRequest(std::move(connector), retryPolicy, customHttpTimeout) {
    registerProperty("stream", [this](const platform::JSON& v) {
        std::lock_guard lock(mutex_);
        stream_ = platform::stringValue(v);
    });
    registerProperty("uniqueIDList", [this](const platform::JSON& v) {
        std::lock_guard lock(mutex_);
        uniqueIDList_ = platform::share(v);
    });
}

std::optional<std::string> KSRequestReadLogs::stream() const {
    std::lock_guard lock(mutex_);
    return stream_;
}

std::optional<platform::JSON> KSRequestReadLogs::uniqueIDList() const {
    std::lock_guard lock(mutex_);
    return platform::copyOf(uniqueIDList_);
}

std::optional<platform::URLRequest> KSRequestReadLogs::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("GenLog:readLogs"),
                           KSRequestCatalogue::objectBody({{"nrecords", "686"}, {"source", "Devices.Device.HGW"}}));
}

bool KSRequestReadLogs::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    const bool hasStream = parseStringValue(platform::member(status, "_stream"), "stream");
    const bool hasIds = parseArrayValue(platform::member(status, "_uniqueid_list"), "uniqueIDList");
    if (!hasStream || !hasIds) {
        KSLogInfo("Could not retrieve device info");
        return false;
    }
    const auto ids = uniqueIDList().value_or(platform::JSON::array());
    KSLogDebug("Stream: %@", stream());
    KSLogDebug("Stream has %lu records (first=%@ last=%@)", ids.size(),
               ids.empty() ? std::string("(null)") : KSRequestCatalogue::dump(ids.front()),
               ids.empty() ? std::string("(null)") : KSRequestCatalogue::dump(ids.back()));
    return true;
}

}  // namespace kestrune
