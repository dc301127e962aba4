#include "requests/common/KSRequestGetWANSpeed.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {
namespace {
// A rate member counts when it is a number or a numeric text; anything else is absent.
const platform::JSON* rateMember(const platform::JSON* value) {
    return value && (value->is_number() || value->is_string()) ? value : nullptr;
}
std::string describe(const platform::JSON* value) { return value ? KSRequestCatalogue::dump(*value) : "(null)"; }
}  // namespace

std::optional<platform::URLRequest> KSRequestGetWANSpeed::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NeMo/Intf/data:getMIBs"),
                           KSRequestCatalogue::objectBody({{"mibs", ""}}));
}

bool KSRequestGetWANSpeed::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    const platform::JSON* fiber = rateMember(platform::objectForKeyList(status, {"eth", "eth0", "CurrentBitRate"}));
    fiberBitRate_ = fiber ? platform::integerValue(fiber) : kNotFound;
    KSLogDebug("Current fiber bitrate: %@", describe(fiber));
    const platform::JSON* up = rateMember(platform::objectForKeyList(status, {"dsl", "dsl0", "UpstreamCurrRate"}));
    const platform::JSON* down = rateMember(platform::objectForKeyList(status, {"dsl", "dsl0", "DownstreamCurrRate"}));
    KSLogDebug("dsl0 upstream=%@ downstream=%@", describe(up), describe(down));
    if (!up || !down) {
        up = rateMember(platform::objectForKeyList(status, {"dsl", "dsl_sfp", "UpstreamCurrRate"}));
        down = rateMember(platform::objectForKeyList(status, {"dsl", "dsl_sfp", "DownstreamCurrRate"}));
        KSLogDebug("dsl_sfp upstream=%@ downstream=%@", describe(up), describe(down));
    }
    upstreamDSLBitRate_ = up ? platform::integerValue(up) : kNotFound;
    downstreamDSLBitRate_ = down ? platform::integerValue(down) : kNotFound;
    return true;
}

}  // namespace kestrune
