#include "requests/meshel/KSRequestSetWPS.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestSetWPS::KSRequestSetWPS(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy, bool enableWPS)
    : KSRequest(std::move(connector), retryPolicy), enableWPS_(enableWPS) {}

KSRequestSetWPS::KSRequestSetWPS(std::shared_ptr<KSGatewayConnector> connector, bool enableWPS)
    : KSRequestSetWPS(std::move(connector), KSRequestRetryPolicyNormal, enableWPS) {}

std::optional<platform::URLRequest> KSRequestSetWPS::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    KSLogDebug(enableWPS_ ? "Enabling WPS in request" : "Disabling WPS in request");
    const auto body = KSRequestCatalogue::objectBody({{"enable", KSRequestCatalogue::flagText(enableWPS_)}});
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NMC/Wifi:setWPSEnable"), body);
}

bool KSRequestSetWPS::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    return KSRequestCatalogue::setCallSucceeded(response);
}

}  // namespace kestrune
