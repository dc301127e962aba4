#include "requests/telephony/KSRequestDectBaseState.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestDectBaseState::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("DECT:getBaseState"), emptyParametersDict());
}

bool KSRequestDectBaseState::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    if (!KSRequestCatalogue::flagMember(status)) {
        KSLogInfo("status node not found");
        return false;
    }
    dectEnabled_ = KSRequestCatalogue::flagValue(status);
    KSLogDebug("DECT enabled: %@", KSRequestCatalogue::yesNo(dectEnabled_.load()));
    return true;
}

}  // namespace kestrune
