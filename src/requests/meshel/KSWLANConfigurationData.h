#pragma once
// The credentials of one Wi-Fi band: network name, pass phrase, security mode and WEP key. A plain value.
//
//   KSWLANConfigurationData data("Home", "secret-phrase", "WPA2-Personal", "");
//   auto task = std::make_shared<KSRequestSetWLANConfigTaskConfigure24ghzCredentials>(data);
#include <string>

namespace kestrune {

class KSWLANConfigurationData {
public:
    KSWLANConfigurationData(std::string SSID, std::string keyPassphrase, std::string modeEnabled, std::string wepKey)
        : SSID_(std::move(SSID)), keyPassphrase_(std::move(keyPassphrase)), modeEnabled_(std::move(modeEnabled)),
          wepKey_(std::move(wepKey)) {}

    const std::string& SSID() const { return SSID_; }
    const std::string& keyPassphrase() const { return keyPassphrase_; }
    const std::string& modeEnabled() const { return modeEnabled_; }
    const std::string& wepKey() const { return wepKey_; }

private:
    std::string SSID_;
    std::string keyPassphrase_;
    std::string modeEnabled_;
    std::string wepKey_;
};

}  // namespace kestrune
