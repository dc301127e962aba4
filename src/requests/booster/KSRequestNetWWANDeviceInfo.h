#pragma once
// Reads the booster's cellular link: status, technology, signal bars and five detail objects kept as sent.
//
//   auto r = std::make_shared<KSRequestNetWWANDeviceInfo>(connector);
//   ... r->cellularStatus(), r->numberOfMobileBars() after success
//   KSRequestNetWWANDeviceInfo::mobileSignalQualityMapping(3);   // Good
//
// Trap: each cellular reading is an object whose "Value" holds it; "NumberOfMobileBars" without "Value" is 0
// bars and still a good answer.
#include <cstdint>
#include <mutex>
#include <string>

#include "gateway/KSRequest.h"

namespace kestrune {

enum KSCellularStatus : std::uint64_t { KSCellularStatusUnknown = 0, KSCellularStatusUp = 1 };
enum KSCellularTechnologyType : std::uint64_t { KSCellularTechnologyTypeUnknown = 0, KSCellularTechnologyTypeLTE = 1 };
enum KSMobileSignalQualityMappingType : std::uint64_t {
    KSMobileSignalQualityMappingTypePoor = 0,
    KSMobileSignalQualityMappingTypeGood = 1,
};

class KSRequestNetWWANDeviceInfo : public KSRequest {
public:
    KSRequestNetWWANDeviceInfo(std::shared_ptr<KSGatewayConnector> connector,
                               std::int64_t retryPolicy = KSRequestRetryPolicyNormal, double customHttpTimeout = 10.0);
    const char* className() const override { return "KSRequestNetWWANDeviceInfo"; }
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override;
    bool processResponse(const platform::JSON& response) override;

    KSCellularStatus cellularStatus() const;
    KSCellularTechnologyType cellularTechnology() const;
    std::int64_t numberOfMobileBars() const;
    platform::JSON cellularSignalStrength() const;
    platform::JSON wifiReceivedSignalStrength() const;
    platform::JSON softwareVersion() const;
    platform::JSON wwanIPAddress() const;
    platform::JSON wwanAPN() const;

    /// Good for more than 2 bars, else Poor.
    static KSMobileSignalQualityMappingType mobileSignalQualityMapping(std::int64_t bars);
    static std::string stringFromKSCellularStatus(std::uint64_t value);
    static std::string stringFromKSCellularTechnologyType(std::uint64_t value);
    static std::string stringFromKSMobileSignalQualityMappingType(std::uint64_t value);

private:
    platform::JSON detail(const std::string& name) const;

    mutable std::mutex mutex_;
    KSCellularStatus cellularStatus_ = KSCellularStatusUnknown;
    KSCellularTechnologyType cellularTechnology_ = KSCellularTechnologyTypeUnknown;
    std::int64_t numberOfMobileBars_ = 0;
    const std::shared_ptr<platform::JSON> details_;  // an object, never null
};

}  // namespace kestrune
