#include "flows/booster/status/KSHXLEDBehaviourViewCoordinator.h"

#include "flows/booster/KSHXViewControllersFactory.h"
#include "ui/KSNavigationController.h"

namespace kestrune {

void KSHXLEDBehaviourViewCoordinator::start() {
    container_ = KSSwipableContainerViewController::makeSwipableContainerViewController();
    auto screen = KSHXViewControllersFactory::ledBehaviourViewController();
    if (!screen || !viewPresenter) return;
    screen->delegate = std::static_pointer_cast<KSHXLEDBehaviourViewCoordinator>(shared_from_this());
    container_->embedContentViewController(screen);
    if (viewPresenter->isModal()) {
        viewPresenter->showViewController(KSNavigationController::make(container_));
    } else {
        viewPresenter->showViewController(container_);
    }
}

void KSHXLEDBehaviourViewCoordinator::close() {
    // A second tap while the screen is going away would hide what lies below it.
    if (closing_ || !viewPresenter) return;
    closing_ = true;
    std::weak_ptr<KSHXLEDBehaviourViewCoordinator> weakSelf = weakFromThisAs<KSHXLEDBehaviourViewCoordinator>();
    viewPresenter->hideViewControllerAnimated(true, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        auto callback = self->finishFlow;
        if (callback) callback();
    });
}

}  // namespace kestrune
