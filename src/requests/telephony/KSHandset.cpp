#include "requests/telephony/KSHandset.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "support/KSFormat.h"

namespace kestrune {

KSHandset::KSHandset(const platform::JSON& dictionary)
    : handsetDictionary_(platform::share(dictionary.is_object() ? dictionary : platform::JSON::object())) {}

std::optional<std::string> KSHandset::text(const char* key) const {
    return platform::stringValue(platform::member(*handsetDictionary_, key));
}

std::optional<std::string> KSHandset::name() const { return text("name"); }
std::optional<std::string> KSHandset::directoryNumber() const { return text("directoryNumber"); }
std::optional<std::string> KSHandset::outgoingTrunkLine() const { return text("outgoingTrunkLine"); }
std::optional<std::string> KSHandset::line() const { return text("line"); }

KSHandsetEndpointType KSHandset::endpointType() const {
    const auto type = text("endpointType");
    if (!type || type->empty()) return KSHandsetEndpointTypeUnknown;
    if (*type == "FXS") return KSHandsetEndpointTypeFXS;
    if (type->rfind("DECT", 0) == 0) return KSHandsetEndpointTypeDECT;
    if (*type == "SIP") return KSHandsetEndpointTypeSIP;
    return KSHandsetEndpointTypeUnknown;
}

bool KSHandset::enable() const { return text("enable") == std::optional<std::string>("Enabled"); }

KSHandsetStatus KSHandset::status() const {
    const auto status = text("status");
    if (status == "Up") return KSHandsetStatusUp;
    if (status == "Disabled") return KSHandsetStatusDisabled;
    return KSHandsetStatusUnknown;
}

std::string KSHandset::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return KSFormat("<%@: %@> name = %@, endpointType = %@, enable = %@, status = %@, directoryNumber = %@, "
                    "outgoingTrunkLine = %@, line = %@",
                    "KSHandset", std::string(address), name(), stringFromKSHandsetEndpointType(endpointType()),
                    enable() ? "YES" : "NO", stringFromKSHandsetStatus(status()), directoryNumber(),
                    outgoingTrunkLine(), line());
}

std::string KSHandset::stringFromKSHandsetEndpointType(std::uint64_t type) {
    switch (type) {
        case KSHandsetEndpointTypeUnknown: return "KSHandsetEndpointTypeUnknown";
        case KSHandsetEndpointTypeFXS: return "KSHandsetEndpointTypeFXS";
        case KSHandsetEndpointTypeDECT: return "KSHandsetEndpointTypeDECT";
        case KSHandsetEndpointTypeSIP: return "KSHandsetEndpointTypeSIP";
        default: return "KSHandsetEndpointTypeUnknown";
    }
}

std::string KSHandset::stringFromKSHandsetStatus(std::uint64_t status) {
    switch (status) {
        case KSHandsetStatusUnknown: return "KSHandsetStatusUnknown";
        case KSHandsetStatusUp: return "KSHandsetStatusUp";
        case KSHandsetStatusDisabled: return "KSHandsetStatusDisabled";
        default: return "KSHandsetStatusUnknown";
    }
}

}  // namespace kestrune
