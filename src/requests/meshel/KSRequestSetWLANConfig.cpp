#include "requests/meshel/KSRequestSetWLANConfig.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestSetWLANConfig::KSRequestSetWLANConfig(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                               std::shared_ptr<KSRequestSetWLANConfigTask> task)
    : KSRequest(std::move(connector), retryPolicy), task_(std::move(task)) {}

KSRequestSetWLANConfig::KSRequestSetWLANConfig(std::shared_ptr<KSGatewayConnector> connector,
                                               std::shared_ptr<KSRequestSetWLANConfigTask> task)
    : KSRequestSetWLANConfig(std::move(connector), KSRequestRetryPolicyNormal, std::move(task)) {}

std::optional<platform::URLRequest> KSRequestSetWLANConfig::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    std::optional<platform::JSON> parameters;
    if (task_) parameters = task_->generateParametersDict();
    if (!parameters) {
        KSLogInfo("Could not create parameters dictionary, aborting");
        return std::nullopt;
    }
    const auto body = KSRequestCatalogue::objectBody(*parameters);
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NeMo/Intf/lan:setWLANConfig"), body);
}

bool KSRequestSetWLANConfig::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    return KSRequestCatalogue::setCallSucceeded(response);
}

}  // namespace kestrune
