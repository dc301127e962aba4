#include "flows/extender_setup/wizard/KSChooseConnectionTypeCoordinator.h"

#include "flows/extender_config/configuration_check/KSMZConfigurationCheckerCoordinator.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewController.h"
#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSConnectionTypeInfoCoordinator.h"
#include "flows/extender_setup/wizard/KSMZPlacementTipsCoordinator.h"
#include "platform/ui/NavigationController.h"
#include "ui/KSViewControllerExtensions.h"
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
    auto check = std::make_shared<KSMZConfigurationCheckerCoordinator>(viewPresenter, services);
    check->screen = containerViewController;  // its overlays go over this step's screen, whatever is on top
    auto weakSelf = weakFromThisAs<KSChooseConnectionTypeCoordinator>();
    std::weak_ptr<KSMZConfigurationCheckerCoordinator> weakCheck = check;
    check->finishFlow = [weakSelf, weakCheck](std::uint64_t result) {
        auto self = weakSelf.lock();
        if (!self) return;
        auto keep = self->shared_from_this();
        auto container = self->containerViewController;
        auto navigation = container ? container->navigationController() : nullptr;
        switch (result) {
            case KSMZConfigurationCheckerResultDone: {
                // Once placement shows, Back from it leads to this step: the issue screens leave the stack.
                std::weak_ptr<platform::NavigationController> weakNavigation = navigation;
                self->runPlacementTipsFlow([weakNavigation] {
                    ks_removeViewControllersOfType<KSMZConfigurationResolverViewController>(weakNavigation.lock());
                });
                break;
            }
            case KSMZConfigurationCheckerResultBack:
                if (navigation && container) navigation->popToViewController(container, true);
                break;
            case KSMZConfigurationCheckerResultInstallationCancelled:
                self->closeWizard();
                break;
            default:
                break;
        }
        self->removeChildCoordinator(weakCheck.lock());
    };
    addChildCoordinator(check);
    check->start();
}

void KSChooseConnectionTypeCoordinator::runPlacementTipsFlow(std::function<void()> onScreenDidShow) {
    auto placement = std::make_shared<KSMZPlacementTipsCoordinator>(viewPresenter, services);
    placement->onScreenDidShow = std::move(onScreenDidShow);
    runNextStep(placement);
}

}  // namespace kestrune
