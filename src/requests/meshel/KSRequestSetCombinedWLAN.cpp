#include "requests/meshel/KSRequestSetCombinedWLAN.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestSetCombinedWLAN::KSRequestSetCombinedWLAN(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy, bool combined)
    : KSRequest(std::move(connector), retryPolicy), combined_(combined) {}

KSRequestSetCombinedWLAN::KSRequestSetCombinedWLAN(std::shared_ptr<KSGatewayConnector> connector, bool combined)
    : KSRequestSetCombinedWLAN(std::move(connector), KSRequestRetryPolicyNormal, combined) {}

std::optional<platform::URLRequest> KSRequestSetCombinedWLAN::generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) {
    KSLogDebug(combined_ ? "Enabling combined WLAN view in request" : "Disabling combined WLAN view in request");
    const auto body = KSRequestCatalogue::objectBody({{"ConfigurationMode", KSRequestCatalogue::flagText(combined_)}});
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NMC/Wifi:set"), body);
}

bool KSRequestSetCombinedWLAN::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    return KSRequestCatalogue::setCallSucceeded(response);
}

}  // namespace kestrune
