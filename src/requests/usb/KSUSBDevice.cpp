#include "requests/usb/KSUSBDevice.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "support/KSLogger.h"

namespace kestrune {

KSUSBDevice::KSUSBDevice(const platform::JSON& dictionary)
    : deviceDict_(platform::share(dictionary.is_object() ? dictionary : platform::JSON::object())) {}

std::optional<std::string> KSUSBDevice::label() const { return platform::stringValue(platform::member(*deviceDict_, "label")); }
std::optional<std::string> KSUSBDevice::fsType() const { return platform::stringValue(platform::member(*deviceDict_, "fsType")); }
std::optional<std::string> KSUSBDevice::diskID() const { return platform::stringValue(platform::member(*deviceDict_, "id")); }

std::int64_t KSUSBDevice::size(const char* key) const {
    const platform::JSON* value = platform::objectForKeyNotNull(*deviceDict_, key);
    if (!value || !(value->is_number() || value->is_string())) return kNotFound;
    return platform::integerValue(value);
}

std::int64_t KSUSBDevice::capacityKB() const { return size("capacity"); }
std::int64_t KSUSBDevice::freeSpaceKB() const { return size("freeSpace"); }

std::int64_t KSUSBDevice::usedSpaceKB() const {
    const std::int64_t capacity = capacityKB();
    const std::int64_t free = freeSpaceKB();
    if (capacity == kNotFound || free == kNotFound) return kNotFound;
    // Saturate instead of overflowing on absurd answers.
    if ((free < 0 && capacity > INT64_MAX + free) || (free > 0 && capacity < INT64_MIN + free)) return kNotFound;
    return capacity - free;
}

KSUSBDeviceType KSUSBDevice::type() const {
    const auto text = platform::stringValue(platform::member(*deviceDict_, "type"));
    if (!text || text->empty()) {
        KSLogInfo("'type' key not found");
        return KSUSBDeviceTypeUnknown;
    }
    if (*text == "usb-disk") return KSUSBDeviceTypeUSBDisk;
    if (*text == "sd-card") return KSUSBDeviceTypeSDCard;
    return KSUSBDeviceTypeUnknown;
}

bool KSUSBDevice::supported() const {
    const platform::JSON* value = platform::member(*deviceDict_, "supported");
    return value && (value->is_boolean() || value->is_number() || value->is_string()) && platform::boolValue(value);
}

std::string KSUSBDevice::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return KSFormat("<%@: %@> label = %@, capacityKB = %ld, freespaceKB = %lu, type = %@, fsType = %@, diskID = %@, "
                    "supported = %@",
                    "KSUSBDevice", std::string(address), label(), capacityKB(), freeSpaceKB(),
                    stringFromKSUSBDeviceType(type()), fsType(), diskID(), supported() ? "YES" : "NO");
}

std::string KSUSBDevice::stringFromKSUSBDeviceType(std::uint64_t type) {
    switch (type) {
        case KSUSBDeviceTypeUnknown: return "KSUSBDeviceTypeUnknown";
        case KSUSBDeviceTypeUSBDisk: return "KSUSBDeviceTypeUSBDisk";
        case KSUSBDeviceTypeSDCard: return "KSUSBDeviceTypeSDCard";
        default: return "KSUSBDeviceTypeUnknown";
    }
}

}  // namespace kestrune
