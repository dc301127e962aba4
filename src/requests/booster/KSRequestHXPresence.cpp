#include "requests/booster/KSRequestHXPresence.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestHXPresence::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL,
                           KSRequestCatalogue::serviceBody("Devices", "get", {{"expression", "netwwan"}}));
}

bool KSRequestHXPresence::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    boosterPresent_ = false;
    boosterActive_ = false;
    if (!status->is_array()) {  // a list of the wrong type counts as absent
        KSLogInfo("status node not found");
        return false;
    }
    if (status->empty()) {
        KSLogInfo("List of boosters is empty");
        return true;
    }
    for (const auto& device : *status) {
        const platform::JSON* key = platform::member(device, "Key");
        KSLogDebug("Considering booster with key %@", key ? KSRequestCatalogue::dump(*key) : std::string("(null)"));
        const platform::JSON* active = KSRequestCatalogue::flagMember(platform::member(device, "Active"));
        if (!active) {
            KSLogInfo("Skipping booster, it has no active status");
            continue;
        }
        if (KSRequestCatalogue::flagValue(active)) {
            KSLogDebug("Active booster present!");
            boosterPresent_ = true;
            boosterActive_ = true;
            break;
        }
        KSLogDebug("Inactive booster present!");
        boosterPresent_ = true;
        boosterActive_ = false;
    }
    KSLogDebug("Booster present: %s, active: %s", KSRequestCatalogue::yesNo(boosterPresent_.load()),
               KSRequestCatalogue::yesNo(boosterActive_.load()));
    return true;
}

}  // namespace kestrune
