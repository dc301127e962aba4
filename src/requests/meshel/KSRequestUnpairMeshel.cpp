#include "requests/meshel/KSRequestUnpairMeshel.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestUnpairMeshel::KSRequestUnpairMeshel(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                             std::string deviceKey)
    : KSRequest(std::move(connector), retryPolicy, 0.5), deviceKey_(std::move(deviceKey)) {}

KSRequestUnpairMeshel::KSRequestUnpairMeshel(std::shared_ptr<KSGatewayConnector> connector, std::string deviceKey)
    : KSRequestUnpairMeshel(std::move(connector), KSRequestRetryPolicyNone, std::move(deviceKey)) {}

std::optional<platform::URLRequest> KSRequestUnpairMeshel::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    const auto body = KSRequestCatalogue::serviceBody(KSRequestCatalogue::deviceService(deviceKey_, ".SSW"), "unpair");
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL, body);
}

bool KSRequestUnpairMeshel::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    return true;
}

}  // namespace kestrune
