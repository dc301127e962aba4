#include "requests/meshel/KSRequestSetMeshelBrightness.h"

#include <nlohmann/json.hpp>

#include "gateway/KSURLFormatter.h"
#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestSetMeshelBrightness::KSRequestSetMeshelBrightness(std::shared_ptr<KSGatewayConnector> connector,
                                                           std::int64_t retryPolicy, std::string deviceKey,
                                                           std::int64_t brightness)
    : KSRequest(std::move(connector), retryPolicy), deviceKey_(std::move(deviceKey)), brightness_(brightness) {}

KSRequestSetMeshelBrightness::KSRequestSetMeshelBrightness(std::shared_ptr<KSGatewayConnector> connector,
                                                           std::string deviceKey, std::int64_t brightness)
    : KSRequestSetMeshelBrightness(std::move(connector), KSRequestRetryPolicyNormal, std::move(deviceKey), brightness) {}

std::optional<platform::URLRequest> KSRequestSetMeshelBrightness::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    const std::string urlTemplate = KSURLFormatter::templateWithPathSegment(
        KSRequestCatalogue::objectURL("Devices/Device/%K/SSW/LED/Status:set"), deviceKey_);
    KSLogDebug("Set Meshel LED brightness URL: %@", urlTemplate);
    const auto body = KSRequestCatalogue::objectBody({{"Brightness", brightness_}});
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, urlTemplate, body);
}

bool KSRequestSetMeshelBrightness::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    const bool result = KSRequestCatalogue::flagValue(KSRequestCatalogue::flagMember(status));
    KSLogDebug("Device %@ set Meshel brightness to '%ld' result: %@", deviceKey_, brightness_, result ? "OK" : "FAIL");
    return result;
}

}  // namespace kestrune
