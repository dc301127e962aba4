#pragma once
// The screens of the device details: registers "deviceDetails" and "deviceDetailsContainer" in the storyboard
// "Common" (and the rename screen), and makes them typed.
//
//   auto container = KSDeviceDetailsScreens::deviceDetailsContainerViewController();
//   auto table = KSDeviceDetailsScreens::deviceDetailsViewController();
//
// Trap: KSCommonViewControllersFactory answers nullptr for these identifiers until registerScreens() ran; the
// details coordinators call it themselves.
#include <memory>

#include "flows/device_list/details/KSDeviceDetailsContainerViewController.h"
#include "flows/device_list/details/KSDeviceDetailsViewController.h"

namespace kestrune {

class KSDeviceDetailsScreens {
public:
    static void registerScreens();
    static std::shared_ptr<KSDeviceDetailsContainerViewController> deviceDetailsContainerViewController();
    static std::shared_ptr<KSDeviceDetailsViewController> deviceDetailsViewController();
};

}  // namespace kestrune
