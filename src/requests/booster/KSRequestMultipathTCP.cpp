#include "requests/booster/KSRequestMultipathTCP.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestMultipathTCP::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("MultipathTCP:get"), emptyParametersDict());
}

bool KSRequestMultipathTCP::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    // The service's state is an object; anything else (the gateway's refusal has a null "status") is no state.
    if (!platform::objectValue(status)) {
        KSLogInfo("status node not found");
        return false;
    }
    enable_ = KSRequestCatalogue::flagValue(KSRequestCatalogue::flagMember(platform::member(status, "Enable")));
    const auto text = platform::stringValue(platform::member(status, "Status"));
    KSMPTCPStatus value = KSMPTCPStatusUnknown;
    if (text == "Inactive") value = KSMPTCPStatusInactive;
    else if (text == "Error") value = KSMPTCPStatusError;
    else if (text == "Suspended") value = KSMPTCPStatusSuspended;
    else if (text == "Running") value = KSMPTCPStatusRunning;
    status_ = value;
    KSLogDebug("Enable: %s", KSRequestCatalogue::yesNo(enable_.load()));
    KSLogDebug("Status: %@", stringFromNKSMPTCPStatus(value));
    return true;
}

std::string KSRequestMultipathTCP::stringFromNKSMPTCPStatus(std::uint64_t status) {
    switch (status) {
        case KSMPTCPStatusUnknown: return "KSMPTCPStatusUnknown";
        case KSMPTCPStatusInactive: return "KSMPTCPStatusInactive";
        case KSMPTCPStatusError: return "KSMPTCPStatusError";
        case KSMPTCPStatusSuspended: return "KSMPTCPStatusSuspended";
        case KSMPTCPStatusRunning: return "KSMPTCPStatusRunning";
        default: return "KSMPTCPStatusUnknown";
    }
}

}  // namespace kestrune
