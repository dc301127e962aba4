#include "requests/meshel/KSRequestGetWLANConfig.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {
namespace {
const char* const kInterfaces[2] = {"wl0", "wl1"};
}

KSRequestGetWLANConfig::KSRequestGetWLANConfig(std::shared_ptr<KSGatewayConnector> connector, std::int64_t retryPolicy,
                                               double customHttpTimeout)
    : KSRequest(std::move(connector), retryPolicy, customHttpTimeout) {
    for (int i = 0; i < 2; ++i) {
        const std::string prefix = std::string(kInterfaces[i]) + "_";
        registerProperty(prefix + "SSID", [this, i](const platform::JSON& v) {
            std::lock_guard lock(mutex_);
            bands_[i].SSID = platform::stringValue(v).value_or("");
        });
        registerProperty(prefix + "SSIDAdvertisementEnabled", [this, i](const platform::JSON& v) {
            std::lock_guard lock(mutex_);
            bands_[i].SSIDAdvertisementEnabled = platform::boolValue(v);
        });
        registerProperty(prefix + "KeyPassPhrase", [this, i](const platform::JSON& v) {
            std::lock_guard lock(mutex_);
            bands_[i].KeyPassPhrase = platform::stringValue(v).value_or("");
        });
        registerProperty(prefix + "VAPStatus", [this, i](const platform::JSON& v) {
            std::lock_guard lock(mutex_);
            bands_[i].VAPStatus = platform::boolValue(v);
        });
        registerProperty(prefix + "ModeEnabled", [this, i](const platform::JSON& v) {
            std::lock_guard lock(mutex_);
            bands_[i].ModeEnabled = platform::stringValue(v).value_or("");
        });
        registerProperty(prefix + "WEPKey", [this, i](const platform::JSON& v) {
            std::lock_guard lock(mutex_);
            bands_[i].WEPKey = platform::stringValue(v).value_or("");
        });
    }
}

KSRequestGetWLANConfig::Band KSRequestGetWLANConfig::band(int index) const {
    std::lock_guard lock(mutex_);
    return bands_[index];
}

std::optional<platform::URLRequest> KSRequestGetWLANConfig::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    const auto body = KSRequestCatalogue::objectBody(
        {{"mibs", "wlanradio || wlanvap || penable"}, {"flag", ""}, {"traverse", "down"}});
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NeMo/Intf/lan:getMIBs"), body);
}

bool KSRequestGetWLANConfig::readBand(const platform::JSON& response, int index) {
    const platform::JSON* vap = platform::objectForKeyList(response, {"status", "wlanvap", kInterfaces[index]});
    const std::string prefix = std::string(kInterfaces[index]) + "_";
    bool ok = true;
    ok &= parseStringValue(platform::member(vap, "SSID"), prefix + "SSID");
    ok &= parseBooleanValue(platform::member(vap, "SSIDAdvertisementEnabled"), prefix + "SSIDAdvertisementEnabled");
    ok &= parseStringValue(platform::objectForKeyList(vap, {"Security", "KeyPassPhrase"}), prefix + "KeyPassPhrase");
    ok &= parseUpDownValue(platform::member(vap, "VAPStatus"), prefix + "VAPStatus");
    ok &= parseStringValue(platform::objectForKeyList(vap, {"Security", "ModeEnabled"}), prefix + "ModeEnabled");
    ok &= parseStringValue(platform::objectForKeyList(vap, {"Security", "WEPKey"}), prefix + "WEPKey");
    return ok;
}

void KSRequestGetWLANConfig::registerSecretsInResponse(const platform::JSON& response) {
    // The answer carries both bands' keys.
    for (const char* interface : kInterfaces) {
        const platform::JSON* vap = platform::objectForKeyList(response, {"status", "wlanvap", interface});
        KSRequestCatalogue::maskSecret(platform::objectForKeyList(vap, {"Security", "KeyPassPhrase"}));
        KSRequestCatalogue::maskSecret(platform::objectForKeyList(vap, {"Security", "WEPKey"}));
    }
}

bool KSRequestGetWLANConfig::processResponse(const platform::JSON& response) {
    registerSecretsInResponse(response);  // also when the answer did not come through the pipeline
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    if (!readBand(response, 0)) {
        KSLogInfo("Could not retrieve wl0 (2.4 ghz) status");
        return false;
    }
    if (!readBand(response, 1)) {
        KSLogInfo("Could not retrieve wl1 (5 ghz) status");
        return false;
    }
    return true;
}

bool KSRequestGetWLANConfig::configurationsMatch() const {
    const Band b24 = band(0);
    const Band b5 = band(1);
    if (b24.SSID != b5.SSID) {
        KSLogInfo("SSID's don't match (2.4=%@ / 5=%@)", b24.SSID, b5.SSID);
        return false;
    }
    if (b24.KeyPassPhrase != b5.KeyPassPhrase) {
        KSLogInfo("Key passphrases don't match (2.4=%@ / 5=%@)", b24.KeyPassPhrase, b5.KeyPassPhrase);
        return false;
    }
    if (b24.ModeEnabled != b5.ModeEnabled) {
        KSLogInfo("Mode enabled don't match (2.4=%@ / 5=%@)", b24.ModeEnabled, b5.ModeEnabled);
        return false;
    }
    if (b24.WEPKey != b5.WEPKey) {
        KSLogInfo("WEP keys don't match (2.4=%@ / 5=%@)", b24.WEPKey, b5.WEPKey);
        return false;
    }
    KSLogDebug("Configurations are matching!");
    return true;
}

KSWLANConfigurationData KSRequestGetWLANConfig::configurationFor5ghzWLAN() const {
    const Band b5 = band(1);
    return KSWLANConfigurationData(b5.SSID, b5.KeyPassPhrase, b5.ModeEnabled, b5.WEPKey);
}

}  // namespace kestrune
