#include "requests/led/KSRequestSetHarbexLEDStatus.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestSetHarbexLEDStatus::KSRequestSetHarbexLEDStatus(std::shared_ptr<KSGatewayConnector> connector,
                                                         std::int64_t retryPolicy, bool autoSwitchOff)
    : KSRequest(std::move(connector), retryPolicy), autoSwitchOff_(autoSwitchOff) {}

KSRequestSetHarbexLEDStatus::KSRequestSetHarbexLEDStatus(std::shared_ptr<KSGatewayConnector> connector,
                                                         bool autoSwitchOff)
    : KSRequestSetHarbexLEDStatus(std::move(connector), KSRequestRetryPolicyNormal, autoSwitchOff) {}

std::optional<platform::URLRequest> KSRequestSetHarbexLEDStatus::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    KSLogDebug(autoSwitchOff_ ? "Harbex LED will switch off automatically after 10 seconds"
                              : "Harbex LED will be permanently on");
    const auto body = KSRequestCatalogue::objectBody({{"AutoSwitchOff", KSRequestCatalogue::flagText(autoSwitchOff_)}});
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NMC/Led:set"), body);
}

bool KSRequestSetHarbexLEDStatus::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    const platform::JSON* value = KSRequestCatalogue::flagMember(status);
    if (!value || platform::integerValue(value) != 1) {
        KSLogInfo("could not set LED state");
        return false;
    }
    return true;
}

}  // namespace kestrune
