#include "flows/extender_setup/wizard/KSConnectionQualityTipsCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSConnectionQualityTipsViewController.h"

namespace kestrune {

void KSConnectionQualityTipsCoordinator::start() {
    auto screen = KSMZViewControllersFactory::connectionQuialityTipsViewController();
    if (!screen || !viewPresenter) return;
    screen->delegate = std::static_pointer_cast<KSConnectionQualityTipsCoordinator>(shared_from_this());
    containerViewController = KSSwipableContainerViewController::makeSwipableContainerViewController();
    auto weak = weakFromThisAs<KSConnectionQualityTipsCoordinator>();
    containerViewController->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    containerViewController->embedContentViewController(screen);
    viewPresenter->showViewController(containerViewController);
}

void KSConnectionQualityTipsCoordinator::wizardNavigationBackDidPress() {
    if (!viewPresenter) return;
    auto weak = weakFromThisAs<KSConnectionQualityTipsCoordinator>();
    viewPresenter->hideViewControllerAnimated(true, [weak] {
        if (auto self = weak.lock()) self->finish();
    });
}

void KSConnectionQualityTipsCoordinator::finish() {
    auto keep = shared_from_this();
    if (!finishFlow) return;
    auto callback = finishFlow;
    callback();
}

}  // namespace kestrune
