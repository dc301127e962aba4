#include "requests/platform/KSRequestVPNGetDevice.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestVPNGetDevice::KSRequestVPNGetDevice(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                             double customHttpTimeout)
    : KSRequest(std::move(connector), retryPolicy, customHttpTimeout) {
    registerProperty("ipAddress", [this](const platform::JSON& v) {
        std::lock_guard lock(mutex_);
        ipAddress_ = platform::stringValue(v);
    });
}

std::optional<std::string> KSRequestVPNGetDevice::ipAddress() const {
    std::lock_guard lock(mutex_);
    return ipAddress_;
}

std::optional<platform::URLRequest> KSRequestVPNGetDevice::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    const auto body = KSRequestCatalogue::serviceBody(KSRequestCatalogue::kVPNService, "getDevices");
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL, body);
}

bool KSRequestVPNGetDevice::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict (raw): %@", KSRequestCatalogue::dump(response));
    const auto inner = KSRequestCatalogue::operatorInnerAnswer(response);
    if (!inner) return false;
    KSLogDebug("Response array (parsed): %@", KSRequestCatalogue::dump(*inner));
    if (!inner->is_array()) {  // a list of the wrong type counts as absent
        KSLogInfo("Can't parse statusString JSON, aborting");
        return false;
    }
    if (inner->empty()) {
        KSLogDebug("No devices found");
        return true;
    }
    const bool found = parseStringValue(platform::member(inner->front(), "ipAddress"), "ipAddress");
    KSLogDebug("First device : ipAddress=%@,", ipAddress());
    return found;
}

}  // namespace kestrune
