#include "flows/booster/wizard/KSHXPreparationViewCoordinator.h"

#include "flows/booster/KSHXViewControllersFactory.h"
#include "flows/booster/wizard/KSHXWizardSteps.h"
#include "flows/shared/KSMZWizardStepResult.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSNavigationController.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSHXPreparationViewCoordinator::start() {
    auto container = KSSwipableContainerViewController::makeSwipableContainerViewController();
    screen_ = KSHXViewControllersFactory::preparationViewController();
    if (!screen_ || !viewPresenter) return;
    screen_->delegate = std::static_pointer_cast<KSHXPreparationViewCoordinator>(shared_from_this());
    container->embedContentViewController(screen_);
    if (viewPresenter->isModal()) {
        viewPresenter->showViewController(KSNavigationController::make(container));
    } else {
        viewPresenter->showViewController(container);
    }
}

void KSHXPreparationViewCoordinator::wizardNavigationNextDidPress() {
    auto pushPresenter = KSViewPresenterFactory::makeViewPresenterWithViewController(screen_, KSViewPresenterTypeDetails);
    if (!pushPresenter) return;
    auto step = std::make_shared<KSHXReceptionCheckViewCoordinator>(pushPresenter, services);
    auto weak = weakFromThisAs<KSHXPreparationViewCoordinator>();
    std::weak_ptr<KSHXReceptionCheckViewCoordinator> weakStep = step;
    step->finishFlow = [weak, weakStep](std::uint64_t result) {
        auto self = weak.lock();
        if (auto step = weakStep.lock(); self && step) self->removeChildCoordinator(step);
        if (result == KSMZWizardStepResultCloseWizard && self) self->closeWizard();
    };
    addChildCoordinator(step);
    step->start();
}

void KSHXPreparationViewCoordinator::wizardNavigationCancelDidPress() {
    auto weak = weakFromThisAs<KSHXPreparationViewCoordinator>();
    KSConfirmationViewCoordinator::confirmationWithPresenterViewController(
        screen_, shared_from_this(), std::string("SkyrelInstallation/CancelInstallationConfirmation"), [weak] {
            if (auto self = weak.lock()) self->closeWizard();
        });
}

void KSHXPreparationViewCoordinator::closeWizard() {
    if (closing_ || !viewPresenter) return;
    closing_ = true;
    auto self = std::static_pointer_cast<KSHXPreparationViewCoordinator>(shared_from_this());
    viewPresenter->hideViewControllerAnimated(true, [self] {
        // Held until the wizard is hidden: the creator removes this root in finishFlow.
        auto finish = self->finishFlow;
        if (finish) finish();
    });
}

}  // namespace kestrune
