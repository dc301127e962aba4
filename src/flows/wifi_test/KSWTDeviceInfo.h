#pragma once
// What a weak row of the Wi-Fi test stands for when the suggestions are chosen: its name and whether it is the
// gateway, an extender or the user's own device.
//
//   auto phone = std::make_shared<KSWTDeviceInfo>("My phone", KSWTDeviceTypeUsersDevice);
#include <cstdint>
#include <optional>
#include <string>

namespace kestrune {

enum KSWTDeviceType : std::uint64_t {
    KSWTDeviceTypeNone = 0,
    KSWTDeviceTypeHarbex = 1,
    KSWTDeviceTypeMeshel = 2,
    KSWTDeviceTypeUsersDevice = 3,
};

/// The constant's own name ("KSWTDeviceTypeMeshel"); std::nullopt for a value outside the list.
std::optional<std::string> stringFromKSWTDeviceType(std::uint64_t type);

class KSWTDeviceInfo {
public:
    KSWTDeviceInfo(std::string name, std::uint64_t type) : name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::uint64_t type() const { return type_; }
    void setType(std::uint64_t type) { type_ = type; }

private:
    std::string name_;
    std::uint64_t type_ = KSWTDeviceTypeNone;
};

}  // namespace kestrune
