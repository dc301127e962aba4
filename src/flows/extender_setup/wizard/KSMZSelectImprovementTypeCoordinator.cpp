#include "flows/extender_setup/wizard/KSMZSelectImprovementTypeCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSChooseConnectionTypeCoordinator.h"
#include "flows/extender_setup/wizard/KSUsageInformationCoordinator.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSMZSelectImprovementTypeCoordinator::start() {
    improvementTypeViewController = KSMZViewControllersFactory::improvementTypeViewController();
    if (!improvementTypeViewController) return;
    improvementTypeViewController->delegate =
        std::static_pointer_cast<KSMZSelectImprovementTypeCoordinator>(shared_from_this());
    improvementTypeViewController->viewModel = std::make_shared<KSMZSelectImprovementTypeViewModel>(services);
    showInSwipableContainer(improvementTypeViewController);
}

void KSMZSelectImprovementTypeCoordinator::runSelectConnectionTypeFlow() {
    runNextStep(std::make_shared<KSChooseConnectionTypeCoordinator>(viewPresenter, services));
}

void KSMZSelectImprovementTypeCoordinator::mzSelectImprovementTypeLearnMoreDidPress() {
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(improvementTypeViewController);
    auto information = std::make_shared<KSUsageInformationCoordinator>(presenter);
    runSideStep(information);
}

}  // namespace kestrune
