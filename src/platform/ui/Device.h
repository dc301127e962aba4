#pragma once
// The device the app runs on: its user-given name and its interface idiom.
//
//   auto& device = platform::Device::current();
//   std::string name = device.name();                        // "Kestrune Phone" unless a test set one
//   bool pad = device.userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad;
//
// Tests set the name and idiom and call resetForTesting() afterwards.
#include <cstdint>
#include <string>

namespace platform {

enum class UserInterfaceIdiom : std::int64_t { Unspecified = -1, Phone = 0, Pad = 1 };

class Device {
public:
    static Device& current();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    UserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
    void setUserInterfaceIdiom(UserInterfaceIdiom idiom) { idiom_ = idiom; }
    const std::string& systemVersion() const { return systemVersion_; }

    void resetForTesting();

private:
    std::string name_ = "Kestrune Phone";
    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
    std::string systemVersion_ = "16.0";
};

}  // namespace platform
