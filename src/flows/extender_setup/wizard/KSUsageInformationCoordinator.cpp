#include "flows/extender_setup/wizard/KSUsageInformationCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSUsageInformationViewController.h"

namespace kestrune {

void KSUsageInformationCoordinator::start() {
    auto screen = KSMZViewControllersFactory::usageInformationViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSUsageInformationCoordinator>(shared_from_this());
    show(screen);
}

}  // namespace kestrune
