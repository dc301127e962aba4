#include "flows/wifi_test/KSWTAdditionalInfoViewCoordinator.h"

#include "flows/wifi_test/KSWTAdditionalInfoViewController.h"
#include "flows/wifi_test/KSWTViewControllersFactory.h"
#include "ui/KSOverlayViewController.h"

namespace kestrune {

void KSWTAdditionalInfoViewCoordinator::start() {
    auto model = std::make_shared<KSWTAdditionalInfoViewModel>(topologyNode);
    auto screen = KSWTViewControllersFactory::additionalInfoViewController();
    if (!screen || !viewPresenter) return;
    screen->setAnalyticsState(analyticsState);
    auto weak = weakFromThisAs<KSWTAdditionalInfoViewCoordinator>();
    model->onCloseDidPress = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weak] {
            auto self = weak.lock();
            if (!self || !self->finishFlow) return;
            auto callback = self->finishFlow;
            callback();
        });
    };
    screen->viewModel = model;
    viewPresenter->showViewController(KSOverlayViewController::makeInstanceWithChildViewController(screen));
}

}  // namespace kestrune
