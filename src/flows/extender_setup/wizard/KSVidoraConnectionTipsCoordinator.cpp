#include "flows/extender_setup/wizard/KSVidoraConnectionTipsCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteCoordinator.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSVidoraConnectionTipsCoordinator::start() {
    auto screen = KSMZViewControllersFactory::vidoraConnectionTipsViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSVidoraConnectionTipsCoordinator>(shared_from_this());
    if (!preventBackNavigation) {
        showInSwipableContainer(screen);
        return;
    }
    screen->loadViewIfNeeded();
    screen->navigationItem()->setLeftBarButtonItems({});
    screen->navigationItem()->setRightBarButtonItems({});
    plainContainerViewController = KSCommonViewControllersFactory::containerViewController();
    plainContainerViewController->navigationItem()->setHidesBackButton(true);
    plainContainerViewController->embedContentViewController(screen);
    if (viewPresenter) viewPresenter->showViewController(plainContainerViewController);
}

void KSVidoraConnectionTipsCoordinator::wizardNavigationCancelDidPress() {
    if (containerViewController) {
        confirmCancelInstallation(containerViewController);
    } else {
        confirmCancelInstallation(plainContainerViewController);
    }
}

void KSVidoraConnectionTipsCoordinator::wizardNavigationNextDidPress() {
    runNextStep(std::make_shared<KSInstallationCompleteCoordinator>(viewPresenter, services, false));
}

}  // namespace kestrune
