#include "requests/meshel/KSRequestGetWPS.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestGetWPS::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NMC/Wifi:get"), emptyParametersDict());
}

bool KSRequestGetWPS::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* enable = KSRequestCatalogue::flagMember(platform::objectForKeyList(response, {"data", "WPSEnable"}));
    if (!enable) {
        KSLogInfo("Could not retrieve data.WPSEnable key");
        return false;
    }
    wpsEnabled_ = KSRequestCatalogue::flagValue(enable);
    KSLogDebug("WPS enabled: %d", wpsEnabled_.load() ? 1 : 0);
    return true;
}

}  // namespace kestrune
