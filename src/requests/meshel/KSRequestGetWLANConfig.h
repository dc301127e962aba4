#pragma once
// Reads both Wi-Fi bands' access point and security settings ("wl0" 2.4 GHz, "wl1" 5 GHz), compares them and
// hands out the 5 GHz credentials.
//
//   auto r = std::make_shared<KSRequestGetWLANConfig>(connector);
//   ... if (!r->configurationsMatch()) fix(r->configurationFor5ghzWLAN());
//
// Traps: there is no separate "status" test: all six members of a band must be there ("Security"."WEPKey" may be
// empty) or the call fails, 2.4 GHz first. Pass phrases and WEP keys are masked in log lines as soon as the
// answer is read.
#include <mutex>
#include <string>

#include "gateway/KSRequest.h"
#include "requests/meshel/KSWLANConfigurationData.h"

namespace kestrune {

class KSRequestGetWLANConfig : public KSRequest {
public:
    struct Band {
        std::string SSID;
        bool SSIDAdvertisementEnabled = false;
        std::string KeyPassPhrase;
        bool VAPStatus = false;
        std::string ModeEnabled;
        std::string WEPKey;
    };

    KSRequestGetWLANConfig(std::shared_ptr<KSGatewayConnector> connector,
                           std::int64_t retryPolicy = KSRequestRetryPolicyNormal, double customHttpTimeout = 10.0);
    const char* className() const override { return "KSRequestGetWLANConfig"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;
    void registerSecretsInResponse(const platform::JSON& response) override;

    std::string wl0_SSID() const { return band(0).SSID; }
    bool wl0_SSIDAdvertisementEnabled() const { return band(0).SSIDAdvertisementEnabled; }
    std::string wl0_KeyPassPhrase() const { return band(0).KeyPassPhrase; }
    bool wl0_VAPStatus() const { return band(0).VAPStatus; }
    std::string wl0_ModeEnabled() const { return band(0).ModeEnabled; }
    std::string wl0_WEPKey() const { return band(0).WEPKey; }
    std::string wl1_SSID() const { return band(1).SSID; }
    bool wl1_SSIDAdvertisementEnabled() const { return band(1).SSIDAdvertisementEnabled; }
    std::string wl1_KeyPassPhrase() const { return band(1).KeyPassPhrase; }
    bool wl1_VAPStatus() const { return band(1).VAPStatus; }
    std::string wl1_ModeEnabled() const { return band(1).ModeEnabled; }
    std::string wl1_WEPKey() const { return band(1).WEPKey; }

    /// Name, pass phrase, mode and WEP key equal on both bands (logs the first difference at INFO).
    bool configurationsMatch() const;
    KSWLANConfigurationData configurationFor5ghzWLAN() const;

private:
    Band band(int index) const;
    bool readBand(const platform::JSON& response, int index);

    mutable std::mutex mutex_;
    Band bands_[2];
};

}  // namespace kestrune
