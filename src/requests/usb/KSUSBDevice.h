#pragma once
// One storage device (USB disk or SD card) plugged into the gateway, read from one device object of the
// storage list. Every property is derived from the kept object on each read; sizes are in KB, NSNotFound
// (INT64_MAX) when unknown.
//
//   KSUSBDevice disk(object);
//   if (disk.usedSpaceKB() != KSUSBDevice::kNotFound) ...
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/JSON.h"

namespace kestrune {

enum KSUSBDeviceType : std::uint64_t {
    KSUSBDeviceTypeUnknown = 0,
    KSUSBDeviceTypeUSBDisk = 1,
    KSUSBDeviceTypeSDCard = 2,
};

class KSUSBDevice {
public:
    static constexpr std::int64_t kNotFound = INT64_MAX;

    /// A `dictionary` that is not an object is kept as an empty object.
    explicit KSUSBDevice(const platform::JSON& dictionary);

    const platform::JSON& deviceDict() const { return *deviceDict_; }
    std::optional<std::string> label() const;
    std::int64_t capacityKB() const;
    std::int64_t freeSpaceKB() const;
    std::int64_t usedSpaceKB() const;
    KSUSBDeviceType type() const;
    std::optional<std::string> fsType() const;
    std::optional<std::string> diskID() const;
    bool supported() const;

    std::string description() const;
    static std::string stringFromKSUSBDeviceType(std::uint64_t type);

private:
    std::int64_t size(const char* key) const;
    platform::JSONRef deviceDict_;  // never null; copies share it
};

}  // namespace kestrune
