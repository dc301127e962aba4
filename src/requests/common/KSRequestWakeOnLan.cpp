#include "requests/common/KSRequestWakeOnLan.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestWakeOnLan::KSRequestWakeOnLan(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                       std::string deviceKey)
    : KSRequest(std::move(connector), retryPolicy), deviceKey_(std::move(deviceKey)) {}

KSRequestWakeOnLan::KSRequestWakeOnLan(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey)
    : KSRequestWakeOnLan(std::move(connector), KSRequestRetryPolicyNormal, std::move(deviceKey)) {}

std::optional<platform::URLRequest> KSRequestWakeOnLan::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    platform::JSON parameters = platform::JSON::object();
    parameters["hostID"] = deviceKey_;
    parameters["broadcast"] = "true";
    parameters["retries"] = 3;
    parameters["interval"] = 60000;
    const auto body = KSRequestCatalogue::objectBody(parameters);
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("WOL:sendWakeOnLan"), body);
}

bool KSRequestWakeOnLan::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    // The gateway refuses (an unknown device, say) with {"status":false}: no packet was sent.
    if (!KSRequestCatalogue::setCallSucceeded(response)) return false;
    KSLogDebug("Device %@ wake on lan packet sent", deviceKey_);
    return true;
}

}  // namespace kestrune
