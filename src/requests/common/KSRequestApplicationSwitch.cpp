#include "requests/common/KSRequestApplicationSwitch.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

std::optional<platform::URLRequest> KSRequestApplicationSwitch::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("APController/PowerManagement:getMode"),
                           emptyParametersDict());
}

bool KSRequestApplicationSwitch::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    if (!KSRequestCatalogue::flagValue(KSRequestCatalogue::flagMember(status))) {
        KSLogInfo("Status is false, can't process response");
        return false;
    }
    state_ = KSApplicationSwitchStateOff;
    if (platform::stringValue(platform::objectForKeyList(response, {"data", "mode"})) == std::optional<std::string>("ON")) {
        state_ = KSApplicationSwitchStateOn;
    }
    KSLogDebug("Application switch state: %@", stringFromKSApplicationSwitchState(state_.load()));
    return true;
}

std::string KSRequestApplicationSwitch::stringFromKSApplicationSwitchState(std::uint64_t state) {
    switch (state) {
        case KSApplicationSwitchStateOff: return "KSApplicationSwitchStateOff";
        case KSApplicationSwitchStateOn: return "KSApplicationSwitchStateOn";
        default: return "KSApplicationSwitchStateUnknown";
    }
}

}  // namespace kestrune
