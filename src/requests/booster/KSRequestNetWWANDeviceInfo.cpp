#include "requests/booster/KSRequestNetWWANDeviceInfo.h"

#include <nlohmann/json.hpp>

#include "requests/common/KSRequestCatalogue.h"
#include "support/KSLogger.h"

namespace kestrune {
namespace {
const char* const kDetails[] = {"cellularSignalStrength", "wifiReceivedSignalStrength", "softwareVersion",
                                "wwanIPAddress", "wwanAPN"};
}

KSRequestNetWWANDeviceInfo::KSRequestNetWWANDeviceInfo(std::shared_ptr<KSGatewayConnector> connector,
                                                       std::int64_t retryPolicy, double customHttpTimeout)
    : KSRequest(std::move(connector), retryPolicy, customHttpTimeout),
      details_(std::make_shared<platform::JSON>(platform::JSON::object())) {
    for (const char* name : kDetails) {
        (*details_)[name] = platform::JSON::object();
        registerProperty(name, [this, key = std::string(name)](const platform::JSON& v) {
            std::lock_guard lock(mutex_);
            (*details_)[key] = v;
        });
    }
}

platform::JSON KSRequestNetWWANDeviceInfo::detail(const std::string& name) const {
    std::lock_guard lock(mutex_);
    const platform::JSON* value = platform::member(*details_, name);
    return value ? *value : platform::JSON::object();
}

platform::JSON KSRequestNetWWANDeviceInfo::cellularSignalStrength() const { return detail("cellularSignalStrength"); }
platform::JSON KSRequestNetWWANDeviceInfo::wifiReceivedSignalStrength() const {
    return detail("wifiReceivedSignalStrength");
}
platform::JSON KSRequestNetWWANDeviceInfo::softwareVersion() const { return detail("softwareVersion"); }
platform::JSON KSRequestNetWWANDeviceInfo::wwanIPAddress() const { return detail("wwanIPAddress"); }
platform::JSON KSRequestNetWWANDeviceInfo::wwanAPN() const { return detail("wwanAPN"); }

KSCellularStatus KSRequestNetWWANDeviceInfo::cellularStatus() const {
    std::lock_guard lock(mutex_);
    return cellularStatus_;
}

KSCellularTechnologyType KSRequestNetWWANDeviceInfo::cellularTechnology() const {
    std::lock_guard lock(mutex_);
    return cellularTechnology_;
}

std::int64_t KSRequestNetWWANDeviceInfo::numberOfMobileBars() const {
    std::lock_guard lock(mutex_);
    return numberOfMobileBars_;
}

std::optional<platform::URLRequest> KSRequestNetWWANDeviceInfo::generateURLRequestWithURLFormatter(
    const KSURLFormatter& formatter) {
    return makePOSTRequest(formatter, KSRequestCatalogue::objectURL("NetWWAN/Device/wwan:getResults"),
                           emptyParametersDict());
}

bool KSRequestNetWWANDeviceInfo::processResponse(const platform::JSON& response) {
    KSLogDebug("Response dict: %@", KSRequestCatalogue::dump(response));
    const platform::JSON* status = KSRequestCatalogue::statusMember(response);
    if (!status) return false;
    bool allDetails = true;
    for (const char* name : kDetails) allDetails &= parseDictionaryValue(platform::member(status, name), name);
    if (!allDetails) {
        KSLogInfo("Could not retrieve WWAN device info");
        return false;
    }

    {
        std::lock_guard lock(mutex_);
        cellularStatus_ = KSCellularStatusUnknown;
    }
    const platform::JSON* cellular = platform::objectValue(platform::member(status, "cellularStatus"));
    if (!cellular) {
        KSLogInfo("Could not retrieve cellular status");
        return false;
    }
    const KSCellularStatus cellularValue =
        platform::stringValue(platform::member(cellular, "Value")) == "Up" ? KSCellularStatusUp : KSCellularStatusUnknown;
    {
        std::lock_guard lock(mutex_);
        cellularStatus_ = cellularValue;
        cellularTechnology_ = KSCellularTechnologyTypeUnknown;
    }
    KSLogDebug("Cellular status: %@", stringFromKSCellularStatus(cellularValue));

    const platform::JSON* technology = platform::objectValue(platform::member(status, "cellularTechnology"));
    if (!technology) {
        KSLogInfo("Could not retrieve cellular technology");
        return false;
    }
    const KSCellularTechnologyType technologyValue = platform::stringValue(platform::member(technology, "Value")) == "LTE"
                                                         ? KSCellularTechnologyTypeLTE
                                                         : KSCellularTechnologyTypeUnknown;
    {
        std::lock_guard lock(mutex_);
        cellularTechnology_ = technologyValue;
        numberOfMobileBars_ = 0;
    }
    KSLogDebug("Cellular technology: %@", stringFromKSCellularTechnologyType(technologyValue));

    const platform::JSON* bars = platform::objectValue(platform::member(status, "NumberOfMobileBars"));
    if (!bars) {
        KSLogInfo("Could not retrieve number of mobile bars");
        return false;
    }
    const platform::JSON* value = platform::member(bars, "Value");
    std::int64_t count = 0;
    if (value && (value->is_number() || value->is_string())) count = platform::integerValue(value);
    {
        std::lock_guard lock(mutex_);
        numberOfMobileBars_ = count;
    }
    KSLogDebug("Number of mobile bars: %ld", count);
    return true;
}

KSMobileSignalQualityMappingType KSRequestNetWWANDeviceInfo::mobileSignalQualityMapping(std::int64_t bars) {
    return bars > 2 ? KSMobileSignalQualityMappingTypeGood : KSMobileSignalQualityMappingTypePoor;
}

std::string KSRequestNetWWANDeviceInfo::stringFromKSCellularStatus(std::uint64_t value) {
    return value == KSCellularStatusUp ? "KSCellularStatusUp" : "KSCellularStatusUnknown";
}

std::string KSRequestNetWWANDeviceInfo::stringFromKSCellularTechnologyType(std::uint64_t value) {
    return value == KSCellularTechnologyTypeLTE ? "KSCellularTechnologyTypeLTE" : "KSCellularTechnologyTypeUnknown";
}

std::string KSRequestNetWWANDeviceInfo::stringFromKSMobileSignalQualityMappingType(std::uint64_t value) {
    return value == KSMobileSignalQualityMappingTypeGood ? "KSMobileSignalQualityMappingTypeGood"
                                                         : "KSMobileSignalQualityMappingTypePoor";
}

}  // namespace kestrune
