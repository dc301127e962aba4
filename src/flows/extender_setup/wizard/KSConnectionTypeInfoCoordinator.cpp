#include "flows/extender_setup/wizard/KSConnectionTypeInfoCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSConnectionTypeInfoViewController.h"

namespace kestrune {

void KSConnectionTypeInfoCoordinator::start() {
    auto screen = KSMZViewControllersFactory::connectionTypeInfoViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSConnectionTypeInfoCoordinator>(shared_from_this());
    show(screen);
}

}  // namespace kestrune
