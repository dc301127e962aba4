#include "flows/extender_config/details/KSMZLEDBehaviourViewCoordinator.h"

#include "flows/extender_config/details/KSMZLEDBehaviourViewController.h"
#include "flows/extender_setup/KSMZViewControllersFactory.h"

namespace kestrune {

void KSMZLEDBehaviourViewCoordinator::start() {
    auto weak = weakFromThisAs<KSMZLEDBehaviourViewCoordinator>();
    containerViewController = KSSwipableContainerViewController::makeSwipableContainerViewController();
    containerViewController->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    auto screen = KSMZViewControllersFactory::ledBehaviourViewControllerViewController();
    if (!screen) return;
    screen->delegate = std::static_pointer_cast<KSMZLEDBehaviourViewCoordinator>(shared_from_this());
    containerViewController->embedContentViewController(screen);
    if (viewPresenter) viewPresenter->showViewController(containerViewController);
}

void KSMZLEDBehaviourViewCoordinator::wizardNavigationBackDidPress() {
    if (!viewPresenter) return;
    auto weak = weakFromThisAs<KSMZLEDBehaviourViewCoordinator>();
    viewPresenter->hideViewControllerAnimated(true, [weak] {
        if (auto self = weak.lock()) self->finish();
    });
}

void KSMZLEDBehaviourViewCoordinator::finish() {
    auto self = shared_from_this();
    if (finishFlow) {
        auto callback = finishFlow;
        callback(0);
    }
}

}  // namespace kestrune
