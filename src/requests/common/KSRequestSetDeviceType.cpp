#include "requests/common/KSRequestSetDeviceType.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestSetDeviceType::KSRequestSetDeviceType(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                               std::string deviceKey, std::string deviceType)
    : KSRequest(std::move(connector), retryPolicy), deviceKey_(std::move(deviceKey)), deviceType_(std::move(deviceType)) {}

KSRequestSetDeviceType::KSRequestSetDeviceType(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey,
                                               std::string deviceType)
    : KSRequestSetDeviceType(std::move(connector), KSRequestRetryPolicyNormal, std::move(deviceKey),
                             std::move(deviceType)) {}

std::optional<platform::URLRequest> KSRequestSetDeviceType::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    platform::JSON inner = platform::JSON::object();
    inner["DeviceType"] = deviceType_;
    const auto body = KSRequestCatalogue::serviceBody(KSRequestCatalogue::deviceService(deviceKey_), "set",
                                                      {{"parameters", inner}});
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL, body);
}

bool KSRequestSetDeviceType::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    const bool result = KSRequestCatalogue::flagValue(KSRequestCatalogue::flagMember(status));
    KSLogDebug("Device %@ set DeviceType to '%@' result: %@", deviceKey_, deviceType_, result ? "OK" : "FAIL");
    return result;
}

}  // namespace kestrune
