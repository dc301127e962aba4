/*
 * Starts the grouping chooser: builds a view model seeded with the current grouping, wraps the
 * chooser screen in an overlay and shows it through the presenter. When the model reports a
 * choice, the overlay is hidden first, and finishFlow receives the grouping only once hiding
 * completes. Both callbacks hold the coordinator weakly.
 */
#include "flows/device_list/KSDLGroupingViewCoordinator.h"

#include "flows/device_list/KSDLGroupingViewController.h"
#include "flows/device_list/KSDLViewControllersFactory.h"
#include "ui/KSOverlayViewController.h"

namespace kestrune {

void KSDLGroupingViewCoordinator::start() {
    auto model = std::make_shared<KSDLGroupingViewModel>(grouping);
    auto weak = weakFromThisAs<KSDLGroupingViewCoordinator>();
    model->onGroupingDidSelect = [weak](KSDeviceListViewGrouping chosen) {
        auto self = weak.lock();
        if (!self || !self->viewPresenter) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weak, chosen] {
            auto self = weak.lock();
            if (self && self->finishFlow) self->finishFlow(chosen);
        });
    };
    auto screen = KSDLViewControllersFactory::groupingTypeViewController();
    // Without a screen or a presenter nothing is shown, and finishFlow is never called.
    if (!screen || !viewPresenter) return;
    screen->viewModel = model;
    auto overlay = KSOverlayViewController::makeInstanceWithChildViewController(screen);
    viewPresenter->showViewController(overlay);
}

}  // namespace kestrune
