#include "flows/extender_setup/wizard/KSConnectionTestIntroCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/connection_test/KSConnectionTestCoordinator.h"

namespace kestrune {

void KSConnectionTestIntroCoordinator::start() {
    connectionTestIntroViewController = KSMZViewControllersFactory::connectionTestIntroViewController();
    if (!connectionTestIntroViewController) return;
    connectionTestIntroViewController->delegate =
        std::static_pointer_cast<KSConnectionTestIntroCoordinator>(shared_from_this());
    showInSwipableContainer(connectionTestIntroViewController);
}

void KSConnectionTestIntroCoordinator::wizardNavigationBackDidPress() {
    if (viewPresenter) viewPresenter->hideViewController();
    finish(KSMZWizardStepResultBack);
}

void KSConnectionTestIntroCoordinator::runConnectionTestStep() {
    // The test's own Next starts the switch-on tips; its Back leaves this intro on top.
    runNextStep(std::make_shared<KSConnectionTestCoordinator>(viewPresenter, services));
}

}  // namespace kestrune
