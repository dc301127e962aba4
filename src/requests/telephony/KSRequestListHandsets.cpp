#include "requests/telephony/KSRequestListHandsets.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestListHandsets::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("VoiceService/VoiceApplication:listHandsets"),
                           emptyParametersDict());
}

std::optional<platform::JSON> KSRequestListHandsets::handsets() const {
    std::lock_guard lock(mutex_);
    return platform::copyOf(handsets_);
}

bool KSRequestListHandsets::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    if (!status->is_array()) {  // a list of the wrong type counts as absent
        KSLogInfo("status node not found");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        handsets_ = platform::share(*status);
    }
    KSLogDebug("Found %lu handsets", status->size());
    return true;
}

std::vector<KSHandset> KSRequestListHandsets::allActiveHandsets() const {
    const auto list = handsets();
    std::vector<KSHandset> active;
    if (!list || list->empty()) {
        KSLogInfo("No handsets stored, aborting");
        return active;
    }
    for (const auto& object : *list) {
        KSHandset handset(object);
        KSLogDebug("Considering handset: %@", handset.description());
        const auto type = handset.endpointType();
        if ((type == KSHandsetEndpointTypeFXS || type == KSHandsetEndpointTypeDECT) && handset.enable()) {
            KSLogDebug("Adding handset to list: %@", handset.description());
            active.push_back(std::move(handset));
        }
    }
    return active;
}

}  // namespace kestrune
