#include "requests/booster/KSRequestWWANMode.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestWWANMode::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NMC/WWAN:getWWanMode"), emptyParametersDict());
}

bool KSRequestWWANMode::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    // The mode is a text; anything else (the gateway's refusal has a null "status") is no mode at all.
    const auto text = platform::stringValue(KSRequestCatalogue::stringMember(status));
    if (!text) {
        KSLogInfo("status node not found");
        return false;
    }
    KSWWANMode mode = KSWWANModeUnknown;
    if (text == "Disable") mode = KSWWANModeDisabled;
    else if (text == "MPTCP") mode = KSWWANModeMPTCP;
    mode_ = mode;
    KSLogDebug("WWAN mode: %@", stringFromKSWWANMode(mode));
    return true;
}

std::string KSRequestWWANMode::stringFromKSWWANMode(std::uint64_t mode) {
    switch (mode) {
        case KSWWANModeUnknown: return "KSWWANModeUnknown";
        case KSWWANModeDisabled: return "KSWWANModeDisabled";
        case KSWWANModeMPTCP: return "KSWWANModeMPTCP";
        default: return "KSWWANModeUnknown";
    }
}

}  // namespace kestrune
