#include "requests/usb/KSRequestUnmountUSB.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestUnmountUSB::KSRequestUnmountUSB(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                         std::string deviceID)
    : KSRequest(std::move(connector), retryPolicy), deviceID_(std::move(deviceID)) {}

KSRequestUnmountUSB::KSRequestUnmountUSB(std::shared_ptr<KSGatewayConnector> connector, std::string deviceID)
    : KSRequestUnmountUSB(std::move(connector), KSRequestRetryPolicyNormal, std::move(deviceID)) {}

std::optional<platform::URLRequest> KSRequestUnmountUSB::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    platform::JSON parameters = platform::JSON::object();
    parameters["id"] = deviceID_;
    const auto body = KSRequestCatalogue::serviceBody(KSRequestCatalogue::kStorageService, "unmount", parameters);
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL, body);
}

bool KSRequestUnmountUSB::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const auto inner = KSRequestCatalogue::operatorInnerAnswer(response);
    if (!inner) return false;
    const platform::JSON* code = platform::member(*inner, "status");
    const bool hasCode = code && (code->is_number() || code->is_string());
    KSLogDebug("Status code: %ld", platform::integerValue(code));
    // Like the storage list: only 200 is an unmounted device; 403, 404 or 500 are refusals.
    if (!hasCode || platform::integerValue(code) != 200) {
        KSLogInfo("Can't handle non-200 status code");
        return false;
    }
    return true;
}

}  // namespace kestrune
