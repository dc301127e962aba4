#include "flows/extender_setup/wizard/KSVidoraConnectionTipsCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteCoordinator.h"

namespace kestrune {

void KSVidoraConnectionTipsCoordinator::start() {
    auto screen = KSMZViewControllersFactory::vidoraConnectionTipsViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSVidoraConnectionTipsCoordinator>(shared_from_this());
    if (preventBackNavigation) preventBackNavigationOn(*screen);
    showInSwipableContainer(screen, !preventBackNavigation);
}

void KSVidoraConnectionTipsCoordinator::wizardNavigationCancelDidPress() {
    confirmCancelInstallation(containerViewController);
}

void KSVidoraConnectionTipsCoordinator::wizardNavigationNextDidPress() {
    runNextStep(std::make_shared<KSInstallationCompleteCoordinator>(viewPresenter, services, false));
}

}  // namespace kestrune
