#include "flows/extender_setup/wizard/KSMZInformationStepCoordinator.h"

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

}  // namespace kestrune
