#include "flows/extender_setup/wizard/KSChooseConnectionTypeCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSMZPlacementTipsCoordinator.h"
#include "flows/extender_setup/wizard/KSUsageInformationCoordinator.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSChooseConnectionTypeCoordinator::start() {
    chooseConnectionTypeViewController = KSMZViewControllersFactory::chooseConnectionTypeViewController();
    if (!chooseConnectionTypeViewController) return;
    chooseConnectionTypeViewController->delegate =
        std::static_pointer_cast<KSChooseConnectionTypeCoordinator>(shared_from_this());
    chooseConnectionTypeViewController->viewModel = std::make_shared<KSChooseConnectionTypeViewModel>(services);
    showInSwipableContainer(chooseConnectionTypeViewController);
}

void KSChooseConnectionTypeCoordinator::wizardNavigationBackDidPress() {
    // This step does not wait for the animation.
    if (viewPresenter) viewPresenter->hideViewController();
    finish(KSMZWizardStepResultBack);
}

void KSChooseConnectionTypeCoordinator::chooseConnectionTypeLearnMoreDidPress() {
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    runSideStep(std::make_shared<KSConnectionTypeInfoCoordinator>(presenter));
}

void KSChooseConnectionTypeCoordinator::runConfigurationChecksFlow() {
    // The Wi-Fi configuration check joins here: KSMZConfigurationCheckerCoordinator on this presenter, whose
    // result 0 runs runPlacementTipsFlow (removing the issue screens once placement shows), 1 pops the wizard's
    // navigation controller back to containerViewController, 2 closes the wizard.
    runPlacementTipsFlow();
}

void KSChooseConnectionTypeCoordinator::runPlacementTipsFlow(std::function<void()> onScreenDidShow) {
    auto placement = std::make_shared<KSMZPlacementTipsCoordinator>(viewPresenter, services);
    placement->onScreenDidShow = std::move(onScreenDidShow);
    runNextStep(placement);
}

}  // namespace kestrune
