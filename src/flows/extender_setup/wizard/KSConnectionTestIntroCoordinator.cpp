#include "flows/extender_setup/wizard/KSConnectionTestIntroCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSMZPluginTipsCoordinator.h"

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
    // The connection test joins here: KSConnectionTestCoordinator on this presenter through runNextStep; the
    // test's own Next starts the switch-on tips.
    runPluginTipsFlow();
}

void KSConnectionTestIntroCoordinator::runPluginTipsFlow() {
    runNextStep(std::make_shared<KSMZPluginTipsCoordinator>(viewPresenter, services));
}

}  // namespace kestrune
