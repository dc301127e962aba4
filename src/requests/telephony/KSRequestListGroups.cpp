#include "requests/telephony/KSRequestListGroups.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestListGroups::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("VoiceService/VoiceApplication:listGroups"),
                           emptyParametersDict());
}

std::optional<platform::JSON> KSRequestListGroups::groups() const {
    std::lock_guard lock(mutex_);
    return platform::copyOf(groups_);
}

bool KSRequestListGroups::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    if (!status->is_array()) {  // a list of the wrong type counts as absent
        KSLogInfo("status node not found");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        groups_ = platform::share(*status);
    }
    KSLogDebug("Found %lu groups", status->size());
    return true;
}

}  // namespace kestrune
