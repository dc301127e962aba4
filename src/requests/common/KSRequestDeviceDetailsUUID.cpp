#include "requests/common/KSRequestDeviceDetailsUUID.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {

KSRequestDeviceDetailsUUID::KSRequestDeviceDetailsUUID(std::shared_ptr<KSGatewayConnector> connector,
                                                       std::int64_t retryPolicy, std::string deviceUUID)
    : KSRequest(std::move(connector), retryPolicy), deviceUUID_(std::move(deviceUUID)) {
    registerProperty("manufacturer", [this](const platform::JSON& v) {
        std::lock_guard lock(mutex_);
        manufacturer_ = platform::stringValue(v);
    });
    registerProperty("modelName", [this](const platform::JSON& v) {
        std::lock_guard lock(mutex_);
        modelName_ = platform::stringValue(v);
    });
}

KSRequestDeviceDetailsUUID::KSRequestDeviceDetailsUUID(std::shared_ptr<KSGatewayConnector> connector,
                                                       std::string deviceUUID)
    : KSRequestDeviceDetailsUUID(std::move(connector), KSRequestRetryPolicyNormal, std::move(deviceUUID)) {}

std::optional<std::string> KSRequestDeviceDetailsUUID::manufacturer() const {
    std::lock_guard lock(mutex_);
    return manufacturer_;
}

std::optional<std::string> KSRequestDeviceDetailsUUID::modelName() const {
    std::lock_guard lock(mutex_);
    return modelName_;
}

std::optional<platform::URLRequest> KSRequestDeviceDetailsUUID::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    const auto body = KSRequestCatalogue::serviceBody(KSRequestCatalogue::deviceService("uuid:" + deviceUUID_), "get");
    KSLogDebug("DICT: %@", KSRequestCatalogue::dump(body));
    return makePOSTRequest(formatter, KSRequestCatalogue::kServiceURL, body);
}

bool KSRequestDeviceDetailsUUID::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    const bool hasManufacturer = parseStringValue(platform::member(status, "Manufacturer"), "manufacturer");
    const bool hasModel = parseStringValue(platform::member(status, "ModelName"), "modelName");
    if (!hasManufacturer || !hasModel) {
        KSLogInfo("Could not retrieve device info");
        return false;
    }
    KSLogDebug("Manufacturer: %@", manufacturer());
    KSLogDebug("ModelName: %@", modelName());
    return true;
}

}  // namespace kestrune
