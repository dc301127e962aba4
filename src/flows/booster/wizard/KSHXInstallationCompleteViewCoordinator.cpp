#include "flows/booster/wizard/KSHXInstallationCompleteViewCoordinator.h"

#include "flows/booster/KSHXViewControllersFactory.h"
#include "flows/booster/wizard/KSHXWizardStepCoordinator.h"
#include "flows/shared/KSMZWizardStepResult.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSHXInstallationCompleteViewCoordinator::start() {
    auto container = KSCommonViewControllersFactory::containerViewController();
    screen_ = KSHXViewControllersFactory::installationCompleteViewController();
    if (!container || !screen_ || !viewPresenter) return;
    container->navigationItem()->setHidesBackButton(true);
    screen_->viewModel = std::make_shared<KSHXInstallationCompleteViewModel>(mode);
    screen_->delegate = std::static_pointer_cast<KSHXInstallationCompleteViewCoordinator>(shared_from_this());
    container->embedContentViewController(screen_);
    viewPresenter->showViewController(container);
}

void KSHXInstallationCompleteViewCoordinator::wizardNavigationDoneDidPress() {
    auto keep = shared_from_this();
    if (finishFlow) {
        auto callback = finishFlow;
        callback(KSMZWizardStepResultCloseWizard);
    }
}

void KSHXInstallationCompleteViewCoordinator::skyrelInstallationCompleteLEDBehaviourDidPress() {
    KSHXRunLEDBehaviour(*this, screen_, KSHXWizardStepCoordinator::kLEDBehaviourState);
}

}  // namespace kestrune
