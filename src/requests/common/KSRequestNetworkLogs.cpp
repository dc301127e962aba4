#include "requests/common/KSRequestNetworkLogs.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestNetworkLogs::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL,
                           KSRequestCatalogue::serviceBody("Devices.Device.HGW", "getEventLog", {{"type", "network"}}));
}

std::optional<platform::JSON> KSRequestNetworkLogs::networkEvents() const {
    std::lock_guard lock(mutex_);
    return platform::copyOf(networkEvents_);
}

bool KSRequestNetworkLogs::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    if (!status->is_array()) {  // a list of the wrong type counts as absent
        KSLogInfo("status node not found");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        networkEvents_ = platform::share(*status);
    }
    KSLogDebug("Found %lu network events", status->size());
    return true;
}

}  // namespace kestrune
