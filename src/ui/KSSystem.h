#pragma once
// The phone's system settings, opened from the error screens (for example when the phone is not on the home
// Wi-Fi). Nothing happens when the platform cannot open the settings address.
namespace kestrune {

class KSSystem {
public:
    static void openSystemSettings();
};

}  // namespace kestrune
