#pragma once
// Makes the screens of the device list's storyboard "DeviceList" by their identifiers: "DeviceListLanding",
// "DeviceList", "ErrorView" and "GroupingType" (registered the first time the factory is used).
//
//   auto landing = KSDLViewControllersFactory::landingViewController();
//   auto list = KSDLViewControllersFactory::deviceListViewController();
//
// Trap: the details screens of the same storyboard ("deviceDetails", "changeIcon", "vpnDeviceDetails") are
// registered by the details steps themselves.
#include <memory>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Storyboard.h"

namespace kestrune {

class KSDLLandingViewController;
class KSDeviceListViewController;
class KSDeviceListErrorViewController;
class KSDLGroupingViewController;

class KSDLViewControllersFactory {
public:
    static constexpr const char* kStoryboardName = "DeviceList";

    static platform::Bundle& bundle();
    static std::shared_ptr<platform::Storyboard> storyboard();

    static std::shared_ptr<KSDLLandingViewController> landingViewController();
    static std::shared_ptr<KSDeviceListViewController> deviceListViewController();
    static std::shared_ptr<KSDeviceListErrorViewController> errorViewController();
    static std::shared_ptr<KSDLGroupingViewController> groupingTypeViewController();

    /// Registers the screens above under "DeviceList" (done once; the makers call it).
    static void registerDeviceListScreens();
};

}  // namespace kestrune
