#include "flows/extender_config/configuration_check/KSRangesSettingsMergeConfirmationCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "ui/KSConfirmedChange.h"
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
        auto answer = [weakSelf, confirmed] {
            auto self = weakSelf.lock();
            if (self && self->finishFlow) {
                auto finish = self->finishFlow;
                finish(confirmed);
            }
        };
        if (!confirmed) return self->viewPresenter->hideViewControllerAnimated(true, answer);
        // "Use the same settings" is a change the user confirmed: it is answered after the hide, or at once when
        // the flow begins to end first, so that the fix it starts still reaches the gateway.
        auto change = KSConfirmedChange::make(answer);
        self->viewPresenter->hideViewControllerAnimated(true, [change] { change->send(); });
    };
    viewPresenter->showViewController(overlay);
}

}  // namespace kestrune
