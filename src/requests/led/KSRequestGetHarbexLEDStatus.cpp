#include "requests/led/KSRequestGetHarbexLEDStatus.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestGetHarbexLEDStatus::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NMC/Led:get"), emptyParametersDict());
}

bool KSRequestGetHarbexLEDStatus::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    const platform::JSON* value = KSRequestCatalogue::flagMember(platform::member(status, "AutoSwitchOff"));
    if (!value) {
        KSLogInfo("Could not retrieve AutoSwitchOff key");
        return false;
    }
    autoSwitchOff_ = KSRequestCatalogue::flagValue(value);
    KSLogDebug("Harbex LED auto switch off: %@", KSRequestCatalogue::yesNo(autoSwitchOff_.load()));
    return true;
}

}  // namespace kestrune
