/*
 * Runs the shared start and end of a static details step: start builds the container and the
 * details screen, wires Back and swipe back to finish, and attaches the model the subclass makes.
 * finish calls finishFlow at most once.
 */
#include "flows/device_list/details/KSStaticDetailsViewCoordinator.h"

#include "flows/device_list/details/KSDeviceDetailsScreens.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

void KSStaticDetailsViewCoordinator::start() {
    containerViewController = KSDeviceDetailsScreens::deviceDetailsContainerViewController();
    auto screen = KSDeviceDetailsScreens::deviceDetailsViewController();
    // If either screen or the presenter is missing, nothing is shown and finishFlow is never
    // called.
    if (!containerViewController || !screen || !viewPresenter) return;
    std::weak_ptr<KSStaticDetailsViewCoordinator> weakSelf = weakFromThisAs<KSStaticDetailsViewCoordinator>();
    // After a swipe back the view is already gone, so the step ends directly; Back first hides the
    // view and ends in the hide's completion.
    containerViewController->onSwipeToBackDidOccur = [weakSelf] {
        if (auto self = weakSelf.lock()) self->finish();
    };
    containerViewController->onBackDidPress = [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weakSelf] {
            if (auto self = weakSelf.lock()) self->finish();
        });
    };
    // Supplied by the subclass; the container's title comes from this model.
    auto model = makeViewModel();
    containerViewController->setTitle(model->title());
    screen->viewModel = model;
    ks_addChildViewController(containerViewController, screen);
    viewPresenter->showViewController(containerViewController);
}

void KSStaticDetailsViewCoordinator::finish() {
    // Guards against a second call, for example from both swipe back and a hide completion.
    if (finished_) return;
    finished_ = true;
    if (finishFlow) {
        // Calling a copy keeps the callable alive even if the callback reassigns or clears
        // finishFlow while it runs.
        auto callback = finishFlow;
        callback();
    }
}

}  // namespace kestrune
