/*
 * Registers the makers of the two details screens in the common storyboard, together with the
 * common and rename screens, once per process. The typed getters run that registration first, then
 * ask the common factory and downcast its result.
 */
#include "flows/device_list/details/KSDeviceDetailsScreens.h"

#include <mutex>

#include "flows/rename/KSRenameViewCoordinator.h"
#include "platform/ui/Storyboard.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSDeviceDetailsScreens::registerScreens() {
    // call_once keeps repeated getter calls, even from several threads, from registering the
    // makers twice.
    static std::once_flag once;
    std::call_once(once, [] {
        KSCommonViewControllersFactory::registerCommonScreens();
        KSRenameViewCoordinator::registerScreens();
        const auto* board = KSCommonViewControllersFactory::kStoryboardName;
        platform::Storyboard::registerMaker(board, "deviceDetails",
                                            [] { return std::make_shared<KSDeviceDetailsViewController>(); });
        platform::Storyboard::registerMaker(board, "deviceDetailsContainer",
                                            [] { return std::make_shared<KSDeviceDetailsContainerViewController>(); });
    });
}

std::shared_ptr<KSDeviceDetailsContainerViewController> KSDeviceDetailsScreens::deviceDetailsContainerViewController() {
    registerScreens();
    // dynamic_pointer_cast yields nullptr if the factory returns nullptr or a screen of another
    // class for this identifier.
    return std::dynamic_pointer_cast<KSDeviceDetailsContainerViewController>(
        KSCommonViewControllersFactory::deviceDetailsContainerViewController());
}

std::shared_ptr<KSDeviceDetailsViewController> KSDeviceDetailsScreens::deviceDetailsViewController() {
    registerScreens();
    return std::dynamic_pointer_cast<KSDeviceDetailsViewController>(
        KSCommonViewControllersFactory::deviceDetailsViewController());
}

}  // namespace kestrune
