#pragma once
// The booster's mobile link to the operator's antenna, as the status table shows it: connected or not, LTE or
// not, and signal bars from 0 to 5.
//
//   auto data = KSHXMobileConnectionData::make(*performedDeviceInfoRequest);
//   data->status();            // 1: connected
//   data->signalStrength();    // 0..5; 0 whenever the link is not up or the bar count is out of range
#include <cstdint>
#include <memory>

namespace kestrune {

class KSRequestNetWWANDeviceInfo;

class KSHXMobileConnectionData {
public:
    KSHXMobileConnectionData(std::uint64_t status, std::uint64_t connectionType, std::uint64_t signalStrength)
        : status_(status), type_(connectionType), signalStrength_(signalStrength) {}

    /// From a performed device-info request.
    static std::shared_ptr<KSHXMobileConnectionData> make(const KSRequestNetWWANDeviceInfo& request);
    /// A sample value: connected, LTE, 2 bars.
    static std::shared_ptr<KSHXMobileConnectionData> testInstance();

    static std::uint64_t statusFrom(const KSRequestNetWWANDeviceInfo& request);
    static std::uint64_t typeFrom(const KSRequestNetWWANDeviceInfo& request);
    static std::uint64_t signalStrengthFrom(const KSRequestNetWWANDeviceInfo& request);

    /// 1 when the cellular link is up, else 0.
    std::uint64_t status() const { return status_; }
    /// 1 for LTE, else 0.
    std::uint64_t type() const { return type_; }
    /// Bars 0..5.
    std::uint64_t signalStrength() const { return signalStrength_; }

private:
    const std::uint64_t status_;
    const std::uint64_t type_;
    const std::uint64_t signalStrength_;
};

}  // namespace kestrune
