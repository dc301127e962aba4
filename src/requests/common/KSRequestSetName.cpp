#include "requests/common/KSRequestSetName.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestSetName::KSRequestSetName(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                   std::string deviceKey, std::string deviceName)
    : KSRequest(std::move(connector), retryPolicy), deviceKey_(std::move(deviceKey)), deviceName_(std::move(deviceName)) {}

KSRequestSetName::KSRequestSetName(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey,
                                   std::string deviceName)
    : KSRequestSetName(std::move(connector), KSRequestRetryPolicyNormal, std::move(deviceKey), std::move(deviceName)) {}

std::optional<platform::URLRequest> KSRequestSetName::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    platform::JSON inner = platform::JSON::object();
    inner["Name"] = deviceName_;
    const auto body = KSRequestCatalogue::serviceBody(KSRequestCatalogue::deviceService(deviceKey_), "set",
                                                      {{"parameters", inner}});
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL, body);
}

bool KSRequestSetName::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    bool result = false;
    if (status->is_null()) {
        KSLogDebug("Handset was renamed");
        result = true;
    } else {
        result = KSRequestCatalogue::flagValue(KSRequestCatalogue::flagMember(status));
    }
    KSLogDebug("Device %@ set name to '%@' result: %@", deviceKey_, deviceName_, result ? "OK" : "FAIL");
    return result;
}

}  // namespace kestrune
