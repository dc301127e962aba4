#include "flows/extender_config/configuration_check/KSRangesSettingsMergeConfirmationCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "ui/KSOverlayViewController.h"

namespace kestrune {

void KSRangesSettingsMergeConfirmationCoordinator::start() {
    auto screen = KSMZViewControllersFactory::issueResolverConfirmationViewController();
    if (!screen || !viewPresenter) return;
    auto overlay = KSOverlayViewController::makeInstanceWithChildViewController(screen);
    auto weakSelf = weakFromThisAs<KSRangesSettingsMergeConfirmationCoordinator>();
    screen->confirmationResultHandler = [weakSelf](bool confirmed) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weakSelf, confirmed] {
            auto self = weakSelf.lock();
            if (self && self->finishFlow) {
                auto finish = self->finishFlow;
                finish(confirmed);
            }
        });
    };
    viewPresenter->showViewController(overlay);
}

}  // namespace kestrune
