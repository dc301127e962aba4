#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"

#include "support/KSLogger.h"
#include "ui/KSConfirmationViewController.h"

namespace kestrune {

void KSMZWizardStepCoordinator::showInSwipableContainer(const std::shared_ptr<platform::ViewController>& screen,
                                                         bool swipeBack, std::function<void()> shown) {
    containerViewController = KSSwipableContainerViewController::makeSwipableContainerViewController();
    if (swipeBack) {
        auto weak = weakFromThisAs<KSMZWizardStepCoordinator>();
        // The swipe has already taken the screen away: nothing to hide.
        containerViewController->onSwipeToBackDidOccur = [weak] {
            if (auto self = weak.lock()) self->finish(KSMZWizardStepResultBack);
        };
    }
    containerViewController->embedContentViewController(screen);
    if (hidesBackButton_) containerViewController->navigationItem()->setHidesBackButton(true);
    if (viewPresenter) viewPresenter->showViewController(containerViewController, true, std::move(shown));
}

void KSMZWizardStepCoordinator::preventBackNavigationOn(platform::ViewController& screen) {
    screen.loadViewIfNeeded();
    screen.navigationItem()->setLeftBarButtonItems({});
    screen.navigationItem()->setRightBarButtonItems({});
    hidesBackButton_ = true;
}

void KSMZWizardStepCoordinator::hideThenFinishBack() {
    if (!viewPresenter) return;
    auto weak = weakFromThisAs<KSMZWizardStepCoordinator>();
    viewPresenter->hideViewControllerAnimated(true, [weak] {
        if (auto self = weak.lock()) self->finish(KSMZWizardStepResultBack);
    });
}

void KSMZWizardStepCoordinator::confirmCancelInstallation(const std::shared_ptr<platform::ViewController>& presentingScreen) {
    auto weak = weakFromThisAs<KSMZWizardStepCoordinator>();
    KSConfirmationViewCoordinator::confirmationWithPresenterViewController(
        presentingScreen, shared_from_this(), std::string(kCancelInstallationAnalyticsState), [weak] {
            if (auto self = weak.lock()) self->closeWizard();
        });
}

void KSMZWizardStepCoordinator::childStepDidFinish(const std::shared_ptr<KSCoordinator>& child, std::uint64_t result) {
    auto keep = shared_from_this();
    removeChildCoordinator(child);
    KSLogDebug("Step finished with %@", stringFromKSMZWizardStepResult(result));
    if (result == KSMZWizardStepResultCloseWizard) closeWizard();
}

void KSMZWizardStepCoordinator::finish(std::uint64_t result) {
    auto keep = shared_from_this();
    if (!finishFlow) return;
    auto callback = finishFlow;
    callback(result);
}

}  // namespace kestrune
