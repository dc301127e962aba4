#include "requests/platform/KSRequestVPNGetConfig.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestVPNGetConfig::KSRequestVPNGetConfig(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                             double customHttpTimeout)
    : KSRequest(std::move(connector), retryPolicy, customHttpTimeout) {
    registerProperty("enabled", [this](const platform::JSON& v) { enabled_ = platform::boolValue(v); });
    registerProperty("username", [this](const platform::JSON& v) {
        std::lock_guard lock(mutex_);
        username_ = platform::stringValue(v);
    });
    registerProperty("password", [this](const platform::JSON& v) {
        std::lock_guard lock(mutex_);
        password_ = platform::stringValue(v);
    });
    registerProperty("presharedKey", [this](const platform::JSON& v) {
        std::lock_guard lock(mutex_);
        presharedKey_ = platform::stringValue(v);
    });
}

std::optional<std::string> KSRequestVPNGetConfig::username() const {
    std::lock_guard lock(mutex_);
    return username_;
}

std::optional<std::string> KSRequestVPNGetConfig::password() const {
    std::lock_guard lock(mutex_);
    return password_;
}

std::optional<std::string> KSRequestVPNGetConfig::presharedKey() const {
    std::lock_guard lock(mutex_);
    return presharedKey_;
}

std::optional<platform::URLRequest> KSRequestVPNGetConfig::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    const auto body = KSRequestCatalogue::serviceBody(KSRequestCatalogue::kVPNService, "getConfig");
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL, body);
}

void KSRequestVPNGetConfig::registerSecretsInResponse(const platform::JSON& response) {
    if (const auto peek = KSRequestCatalogue::operatorInnerAnswer(response, true)) {
        KSRequestCatalogue::maskSecret(platform::member(*peek, "password"));
        KSRequestCatalogue::maskSecret(platform::member(*peek, "presharedkey"));
    }
}

bool KSRequestVPNGetConfig::processResponse(const platform::JSON& response) {
    registerSecretsInResponse(response);  // also when the answer did not come through the pipeline
    KSLogDebug("Response dict (raw): %@", KSRequestCatalogue::dump(response));
    const auto inner = KSRequestCatalogue::operatorInnerAnswer(response);
    if (!inner) return false;
    KSLogDebug("Response dict (parsed): %@", KSRequestCatalogue::dump(*inner));
    bool all = true;
    all &= parseBooleanValue(platform::member(*inner, "enabled"), "enabled");
    all &= parseStringValue(platform::member(*inner, "username"), "username");
    all &= parseStringValue(platform::member(*inner, "password"), "password");
    all &= parseStringValue(platform::member(*inner, "presharedkey"), "presharedKey");
    KSLogDebug("VPN config: enabled=%@, username=%@, password=%@, presharedkey=%@",
               KSRequestCatalogue::yesNo(enabled()), username(), password(), presharedKey());
    return all;
}

}  // namespace kestrune
