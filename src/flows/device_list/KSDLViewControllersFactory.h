#pragma once
// Makes the screens of the device list's storyboard "DeviceList" by their identifiers: "DeviceListLanding",
// "DeviceList", "ErrorView", "GroupingType" and the older details' "deviceDetails" and "vpnDeviceDetails"
// (registered the first time the factory is used).
//
//   auto landing = KSDLViewControllersFactory::landingViewController();
//   auto list = KSDLViewControllersFactory::deviceListViewController();
//
// Traps: "changeIcon" of the same storyboard is registered by the change-icon step itself. The current node
// details use another "deviceDetails", in the storyboard "Common" (KSDeviceDetailsScreens): the two do not clash.
#include <memory>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Storyboard.h"

namespace kestrune {

class KSDLLandingViewController;
class KSDeviceListViewController;
class KSDeviceListErrorViewController;
class KSDLGroupingViewController;
class KSDLDeviceDetailsViewController;
class KSDLVPNDeviceDetailsViewController;

class KSDLViewControllersFactory {
public:
    static constexpr const char* kStoryboardName = "DeviceList";

    static platform::Bundle& bundle();
    static std::shared_ptr<platform::Storyboard> storyboard();

    static std::shared_ptr<KSDLLandingViewController> landingViewController();
    static std::shared_ptr<KSDeviceListViewController> deviceListViewController();
    static std::shared_ptr<KSDeviceListErrorViewController> errorViewController();
    static std::shared_ptr<KSDLGroupingViewController> groupingTypeViewController();
    static std::shared_ptr<KSDLDeviceDetailsViewController> deviceDetailsViewController();
    static std::shared_ptr<KSDLVPNDeviceDetailsViewController> vpnDeviceDetailsViewController();

    /// Registers the screens above under "DeviceList" (done once; the makers call it).
    static void registerDeviceListScreens();
};

}  // namespace kestrune
