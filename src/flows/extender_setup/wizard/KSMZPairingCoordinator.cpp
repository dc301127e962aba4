#include "flows/extender_setup/wizard/KSMZPairingCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteCoordinator.h"
#include "flows/extender_setup/wizard/KSVidoraConnectionTipsCoordinator.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSMZPairingCoordinator::start() {
    auto screen = KSMZViewControllersFactory::pairingViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSMZPairingCoordinator>(shared_from_this());
    showInSwipableContainer(screen);
}

void KSMZPairingCoordinator::wizardNavigationNextDidPress() {
    if (services && services->session()->usageMode() == KSMZUsageModeImproveVidora) {
        runVidoraConnectionTips();
    } else {
        runInstallationCompleteFlow();
    }
}

void KSMZPairingCoordinator::runInstallationCompleteFlow() {
    runNextStep(std::make_shared<KSInstallationCompleteCoordinator>(viewPresenter, services, false));
}

void KSMZPairingCoordinator::runVidoraConnectionTips() {
    runNextStep(std::make_shared<KSVidoraConnectionTipsCoordinator>(viewPresenter, services, false));
}

void KSMZPairingCoordinator::pairingInformationDidPress() {
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    runSideStep(std::make_shared<KSInformationViewCoordinator>(
        presenter, KSMZWizardStepViewController::text("wlanPairingInformationTitle"), nullptr,
        KSMZWizardStepViewController::text("wlanPairingInformationText"), std::string(kInformationAnalyticsState)));
}

}  // namespace kestrune
