#include "flows/extender_config/configuration_check/KSMZConfigurationResolverCoordinator.h"

#include "flows/extender_config/configuration_check/KSRangesSettingsMergeConfirmationCoordinator.h"
#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "gateway/KSBind.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSMZConfigurationResolverCoordinator::start() {
    auto screen = KSMZViewControllersFactory::configurationResolverViewController();
    if (!screen || !viewPresenter) return;
    auto weakSelf = weakFromThisAs<KSMZConfigurationResolverCoordinator>();
    containerViewController = KSSwipableContainerViewController::makeSwipableContainerViewController();
    containerViewController->setDebugName("KSMZConfigurationResolverViewController");
    containerViewController->onSwipeToBackDidOccur = [weakSelf] {
        if (auto self = weakSelf.lock()) self->finish(KSMZConfigurationResolverResultBack);
    };
    screen->delegate = weakSelf;
    screen->viewModel = viewModel;
    screen->loadViewIfNeeded();  // the title and bar items are set when it loads, before the container copies them
    containerViewController->embedContentViewController(screen);
    containerViewController->navigationItem()->setHidesBackButton(true);
    issueViewController = screen;
    std::weak_ptr<KSMZConfigurationResolverViewController> weakScreen = screen;
    viewPresenter->showViewController(containerViewController, true, [weakSelf, weakScreen] {
        auto self = weakSelf.lock();
        auto screen = weakScreen.lock();
        if (self && screen && self->onIssueScreenDidShow) {
            auto callback = self->onIssueScreenDidShow;
            callback(screen);
        }
    });
}

void KSMZConfigurationResolverCoordinator::finish(std::uint64_t result) {
    if (finishFlow) {
        auto callback = finishFlow;
        callback(result);
    }
}

void KSMZConfigurationResolverCoordinator::wizardNavigationBackDidPress() { finish(KSMZConfigurationResolverResultBack); }

void KSMZConfigurationResolverCoordinator::wizardNavigationCancelDidPress() {
    auto weakSelf = weakFromThisAs<KSMZConfigurationResolverCoordinator>();
    KSConfirmationViewCoordinator::confirmationWithPresenterViewController(
        containerViewController, shared_from_this(), std::string(kCancelConfirmationState), [weakSelf] {
            if (auto self = weakSelf.lock()) self->finish(KSMZConfigurationResolverResultCancelConfirmed);
        });
}

void KSMZConfigurationResolverCoordinator::configurationResolverWillStartResolvingIssueWithCompletion(
    std::function<void()> completion) {
    auto activity = KSCommonViewControllersFactory::activityViewController();
    if (!activity || !containerViewController) {
        if (completion) completion();
        return;
    }
    activity->setActivityDescription(KSCommonViewControllersFactory::localizedString("txtActivityFixingConfiguration"));
    activity->setAnalyticsState(std::string(kFixingState));  // no cancel: the fix runs to its end
    activityViewController = KSOverlayViewController::makeInstanceWithChildViewController(activity);
    activityPresenter_ = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    // A flow that ended while the overlay came up (the host's cancel) sends no fix; the fix belongs to the flow it
    // was confirmed in.
    activityPresenter_->showViewControllerWhenTheWayIsFree(
        activityViewController, true,
        ks_bindWeak(weakFromThisAs<KSMZConfigurationResolverCoordinator>(),
                    [completion](KSMZConfigurationResolverCoordinator&) {
                        if (completion) completion();
                    }),
        nullptr);
}

void KSMZConfigurationResolverCoordinator::configurationResolverDidFinishResolvingIssue() {
    auto presenter = std::move(activityPresenter_);
    activityPresenter_ = nullptr;
    if (!presenter) {  // never shown
        activityViewController = nullptr;
        finish(KSMZConfigurationResolverResultFixDone);
        return;
    }
    // Gone already with the screen under it: the presenter answers at once.
    // The check that follows runs in the flow the fix was made in.
    presenter->hideViewControllerAnimated(
        true, ks_bindWeak(weakFromThisAs<KSMZConfigurationResolverCoordinator>(),
                          [presenter](KSMZConfigurationResolverCoordinator& self) {
                              self.finish(KSMZConfigurationResolverResultFixDone);
                              self.activityViewController = nullptr;
                          }));
}

void KSMZConfigurationResolverCoordinator::configurationResolverDidSkipResolvingIssue() {
    finish(KSMZConfigurationResolverResultSkipped);
}

void KSMZConfigurationResolverCoordinator::configurationResolverLearnMoreDidPress() {
    const std::string address = KSCommonViewControllersFactory::localizedString("configResolverBandSteeringURLString");
    if (!containerViewController || !KSSafariCoordinator::isWebAddress(address)) return;  // no usable address: nothing
    auto page = std::make_shared<KSSafariCoordinator>(
        address, KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController));
    auto weakSelf = weakFromThisAs<KSMZConfigurationResolverCoordinator>();
    std::weak_ptr<KSSafariCoordinator> weakPage = page;
    page->finishFlow = [weakSelf, weakPage] {
        if (auto self = weakSelf.lock()) self->removeChildCoordinator(weakPage.lock());
    };
    addChildCoordinator(page);
    page->start();
}

void KSMZConfigurationResolverCoordinator::configurationResolverConfirmationRequiredWithCompletion(
    std::function<void(bool)> completion) {
    if (!containerViewController) {
        if (completion) completion(false);
        return;
    }
    auto confirmation = std::make_shared<KSRangesSettingsMergeConfirmationCoordinator>(
        KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController));
    auto weakSelf = weakFromThisAs<KSMZConfigurationResolverCoordinator>();
    std::weak_ptr<KSRangesSettingsMergeConfirmationCoordinator> weakConfirmation = confirmation;
    confirmation->finishFlow = [weakSelf, weakConfirmation, completion](bool confirmed) {
        auto self = weakSelf.lock();
        if (!self) return;  // the flow ended meanwhile: nothing is started
        self->removeChildCoordinator(weakConfirmation.lock());
        if (completion) completion(confirmed);
    };
    addChildCoordinator(confirmation);
    confirmation->start();
}

}  // namespace kestrune
