#include "flows/extender_setup/wizard/KSUsageInformationCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSUsageInformationViewController.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSNavigationController.h"

namespace kestrune {

void KSMZInformationStepCoordinator::show(const std::shared_ptr<platform::ViewController>& screen) {
    if (!screen || !viewPresenter) return;
    auto container = KSSwipableContainerViewController::makeSwipableContainerViewController();
    container->embedContentViewController(screen);
    if (viewPresenter->isModal()) {
        viewPresenter->showViewController(KSNavigationController::make(container));
    } else {
        viewPresenter->showViewController(container);
    }
}

void KSMZInformationStepCoordinator::wizardNavigationDoneDidPress() {
    if (!viewPresenter) return;
    auto weak = weakFromThisAs<KSMZInformationStepCoordinator>();
    viewPresenter->hideViewControllerAnimated(true, [weak] {
        auto self = weak.lock();
        if (!self || !self->finishFlow) return;
        auto finish = self->finishFlow;
        finish();
    });
}

void KSUsageInformationCoordinator::start() {
    auto screen = KSMZViewControllersFactory::usageInformationViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSUsageInformationCoordinator>(shared_from_this());
    show(screen);
}

void KSConnectionTypeInfoCoordinator::start() {
    auto screen = KSMZViewControllersFactory::connectionTypeInfoViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSConnectionTypeInfoCoordinator>(shared_from_this());
    show(screen);
}

}  // namespace kestrune
