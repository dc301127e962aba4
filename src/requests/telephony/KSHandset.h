#pragma once
// One telephone handset of the gateway, read from the handset object of a handset list answer. Every
// property is derived from the kept object on each read.
//
//   KSHandset handset(object);
//   if (handset.endpointType() == KSHandsetEndpointTypeDECT && handset.enable()) ...
//
// Trap: only "Enabled" (exact case) makes enable() true; any text starting with "DECT" is a DECT handset.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/JSON.h"

namespace kestrune {

enum KSHandsetEndpointType : std::uint64_t {
    KSHandsetEndpointTypeUnknown = 0,
    KSHandsetEndpointTypeFXS = 1,
    KSHandsetEndpointTypeDECT = 2,
    KSHandsetEndpointTypeSIP = 3,
};

enum KSHandsetStatus : std::uint64_t {
    KSHandsetStatusUnknown = 0,
    KSHandsetStatusUp = 1,
    KSHandsetStatusDisabled = 2,
};

class KSHandset {
public:
    /// A `dictionary` that is not an object is kept as an empty object.
    explicit KSHandset(const platform::JSON& dictionary);

    const platform::JSON& handsetDictionary() const { return *handsetDictionary_; }
    std::optional<std::string> name() const;
    KSHandsetEndpointType endpointType() const;
    bool enable() const;
    KSHandsetStatus status() const;
    std::optional<std::string> directoryNumber() const;
    std::optional<std::string> outgoingTrunkLine() const;
    std::optional<std::string> line() const;

    std::string description() const;
    static std::string stringFromKSHandsetEndpointType(std::uint64_t type);
    static std::string stringFromKSHandsetStatus(std::uint64_t status);

private:
    std::optional<std::string> text(const char* key) const;
    platform::JSONRef handsetDictionary_;  // never null; copies share it
};

}  // namespace kestrune
