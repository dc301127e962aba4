#include "flows/extender_setup/wizard/KSMZRequiredItemsTipsCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSMZSelectImprovementTypeCoordinator.h"
#include "ui/KSNavigationController.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSMZRequiredItemsTipsCoordinator::start() {
    requiredItemsTipsViewController = KSMZViewControllersFactory::requiredItemsTipsViewController();
    if (!requiredItemsTipsViewController || !viewPresenter) return;
    requiredItemsTipsViewController->delegate =
        std::static_pointer_cast<KSMZRequiredItemsTipsCoordinator>(shared_from_this());
    containerViewController = KSSwipableContainerViewController::makeSwipableContainerViewController();
    containerViewController->embedContentViewController(requiredItemsTipsViewController);
    if (viewPresenter->isModal()) {
        viewPresenter->showViewController(KSNavigationController::make(containerViewController));
    } else {
        viewPresenter->showViewController(containerViewController);
    }
}

void KSMZRequiredItemsTipsCoordinator::wizardNavigationNextDidPress() {
    wizardPresenter = KSViewPresenterFactory::makeViewPresenterWithViewController(requiredItemsTipsViewController,
                                                                                  KSViewPresenterTypeDetails);
    if (!wizardPresenter) return;
    runNextStep(std::make_shared<KSMZSelectImprovementTypeCoordinator>(wizardPresenter, services));
}

void KSMZRequiredItemsTipsCoordinator::wizardNavigationCancelDidPress() {
    confirmCancelInstallation(requiredItemsTipsViewController);
}

void KSMZRequiredItemsTipsCoordinator::closeWizard() {
    if (!viewPresenter) return;
    auto weak = weakFromThisAs<KSMZRequiredItemsTipsCoordinator>();
    viewPresenter->hideViewControllerAnimated(true, [weak] {
        if (auto self = weak.lock()) self->finish(KSMZWizardStepResultCloseWizard);
    });
}

}  // namespace kestrune
