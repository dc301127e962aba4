#include "requests/meshel/KSRequestSetWLANConfigTask.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {
namespace {
platform::JSON mibs(const char* group, const char* interface, platform::JSON settings) {
    platform::JSON byInterface = platform::JSON::object();
    byInterface[interface] = std::move(settings);
    platform::JSON byGroup = platform::JSON::object();
    byGroup[group] = std::move(byInterface);
    platform::JSON parameters = platform::JSON::object();
    parameters["mibs"] = std::move(byGroup);
    return parameters;
}

platform::JSON broadcast(const char* interface, bool activate) {
    KSLogDebug(activate ? "Enabling SSID broadcast" : "Disabling SSID broadcast");
    return mibs("wlanvap", interface, {{"SSIDAdvertisementEnabled", KSRequestCatalogue::flagText(activate)}});
}

platform::JSON radio(const char* radioName, bool activate) {
    KSLogDebug(activate ? "Enabling radio" : "Disabling radio");
    return mibs("wlanradio", radioName, {{"PersistentEnable", KSRequestCatalogue::flagText(activate)}});
}
}  // namespace

std::optional<platform::JSON> KSRequestSetWLANConfigTaskToggle24ghzSSIDBroadcast::generateParametersDict() const {
    return broadcast("wl0", activate_);
}

std::optional<platform::JSON> KSRequestSetWLANConfigTaskToggle5ghzSSIDBroadcast::generateParametersDict() const {
    return broadcast("wl1", activate_);
}

std::optional<platform::JSON> KSRequestSetWLANConfigTaskToggle24ghzRadio::generateParametersDict() const {
    return radio("wifi0_bcm", activate_);
}

std::optional<platform::JSON> KSRequestSetWLANConfigTaskToggle5ghzRadio::generateParametersDict() const {
    return radio("wifi1_bcm", activate_);
}

KSRequestSetWLANConfigTaskConfigure24ghzCredentials::KSRequestSetWLANConfigTaskConfigure24ghzCredentials(
    const KSWLANConfigurationData& data)
    : SSID_(data.SSID()), keyPassphrase_(data.keyPassphrase()), modeEnabled_(data.modeEnabled()),
      wepKey_(data.wepKey()) {
    KSRequestCatalogue::maskSecret(keyPassphrase_);
    KSRequestCatalogue::maskSecret(wepKey_);
}

std::optional<platform::JSON> KSRequestSetWLANConfigTaskConfigure24ghzCredentials::generateParametersDict() const {
    if (SSID_.empty() || keyPassphrase_.empty() || modeEnabled_.empty()) {
        KSLogInfo("One of the required strings is empty, not generating parameters dict!");
        return std::nullopt;
    }
    platform::JSON security = platform::JSON::object();
    security["KeyPassPhrase"] = keyPassphrase_;
    security["WEPKey"] = wepKey_;
    security["ModeEnabled"] = modeEnabled_;
    platform::JSON settings = platform::JSON::object();
    settings["SSID"] = SSID_;
    settings["Security"] = std::move(security);
    settings["SSIDAdvertisementEnabled"] = "true";
    return mibs("wlanvap", "wl0", std::move(settings));
}

}  // namespace kestrune
