/*
 * Maps each screen identifier of the "DeviceList" storyboard to a maker that builds its view
 * controller, then hands out typed instances by those identifiers. Every typed accessor goes
 * through storyboard(), which runs the one-time registration before looking the storyboard up by
 * name, so the makers exist before any instantiate call. The accessors differ only in the
 * identifier and the type they ask for. Each identifier must match the string given to
 * registerMaker exactly, including the lowercase "deviceDetails" and "vpnDeviceDetails".
 */
#include "flows/device_list/KSDLViewControllersFactory.h"

#include <mutex>

#include "flows/device_list/KSDLGroupingViewController.h"
#include "flows/device_list/KSDLLandingViewController.h"
#include "flows/device_list/KSDeviceListErrorViewController.h"
#include "flows/device_list/KSDeviceListViewController.h"
#include "flows/device_list/details/KSDLDeviceDetailsViewController.h"
#include "flows/device_list/details/KSDLVPNDeviceDetailsViewController.h"
#include "platform/ui/ViewController.h"
#include "support/KSResources.h"

namespace kestrune {

// Returns the bundle from KSFrameworkBundle; none of the other methods here use it.
platform::Bundle& KSDLViewControllersFactory::bundle() {
    return KSFrameworkBundle();
}

void KSDLViewControllersFactory::registerDeviceListScreens() {
    // The function-local flag with std::call_once runs the registrations once per process, even
    // when several threads ask for the storyboard at the same time. If the lambda throws, the flag
    // stays unset and the next call registers again.
    static std::once_flag once;
    std::call_once(once, [] {
        // Each maker builds a new controller with make_shared; the identifier here is the key the
        // matching accessor below asks for.
        platform::Storyboard::registerMaker(kStoryboardName, "DeviceListLanding",
                                            [] { return std::make_shared<KSDLLandingViewController>(); });
        platform::Storyboard::registerMaker(kStoryboardName, "DeviceList",
                                            [] { return std::make_shared<KSDeviceListViewController>(); });
        platform::Storyboard::registerMaker(
            kStoryboardName, "ErrorView", [] { return std::make_shared<KSDeviceListErrorViewController>(); });
        platform::Storyboard::registerMaker(kStoryboardName, "GroupingType",
                                            [] { return std::make_shared<KSDLGroupingViewController>(); });
        platform::Storyboard::registerMaker(kStoryboardName, "deviceDetails", [] {
            return std::make_shared<KSDLDeviceDetailsViewController>();
        });
        platform::Storyboard::registerMaker(kStoryboardName, "vpnDeviceDetails", [] {
            return std::make_shared<KSDLVPNDeviceDetailsViewController>();
        });
    });
}

std::shared_ptr<platform::Storyboard> KSDLViewControllersFactory::storyboard() {
    // Registration has to come before the lookup, so any accessor can be the first call into the
    // factory.
    registerDeviceListScreens();
    return platform::Storyboard::named(kStoryboardName);
}

std::shared_ptr<KSDLLandingViewController> KSDLViewControllersFactory::landingViewController() {
    // The storyboard resolves "DeviceListLanding" through the maker registered above and hands the
    // result back as the landing controller's type.
    return platform::Storyboard::instantiate<KSDLLandingViewController>(storyboard(), "DeviceListLanding");
}

std::shared_ptr<KSDeviceListViewController> KSDLViewControllersFactory::deviceListViewController() {
    return platform::Storyboard::instantiate<KSDeviceListViewController>(storyboard(), "DeviceList");
}

std::shared_ptr<KSDeviceListErrorViewController> KSDLViewControllersFactory::errorViewController() {
    return platform::Storyboard::instantiate<KSDeviceListErrorViewController>(storyboard(), "ErrorView");
}

std::shared_ptr<KSDLGroupingViewController> KSDLViewControllersFactory::groupingTypeViewController() {
    return platform::Storyboard::instantiate<KSDLGroupingViewController>(storyboard(), "GroupingType");
}

std::shared_ptr<KSDLDeviceDetailsViewController> KSDLViewControllersFactory::deviceDetailsViewController() {
    return platform::Storyboard::instantiate<KSDLDeviceDetailsViewController>(storyboard(), "deviceDetails");
}

std::shared_ptr<KSDLVPNDeviceDetailsViewController>
KSDLViewControllersFactory::vpnDeviceDetailsViewController() {
    // Uses the same identifier as the vpnDeviceDetails maker; a mismatch in case or spelling would
    // not reach that maker.
    return platform::Storyboard::instantiate<KSDLVPNDeviceDetailsViewController>(storyboard(),
                                                                                 "vpnDeviceDetails");
}

}  // namespace kestrune
