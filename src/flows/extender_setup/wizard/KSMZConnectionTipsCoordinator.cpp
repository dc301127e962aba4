#include "flows/extender_setup/wizard/KSMZConnectionTipsCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSMZPluginTipsCoordinator.h"

namespace kestrune {

void KSMZConnectionTipsCoordinator::start() {
    auto screen = KSMZViewControllersFactory::connectionTipsViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSMZConnectionTipsCoordinator>(shared_from_this());
    showInSwipableContainer(screen);
}

void KSMZConnectionTipsCoordinator::wizardNavigationNextDidPress() {
    runNextStep(std::make_shared<KSMZPluginTipsCoordinator>(viewPresenter, services));
}

}  // namespace kestrune
