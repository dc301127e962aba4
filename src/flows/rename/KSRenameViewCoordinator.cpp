/*
 * Runs the rename step: start registers the screen maker once, builds the view model from the
 * configurator and presents the screen. It is shown modally in a navigation controller or pushed
 * inside a swipe-to-back host. The coordinator is the model's delegate: it shows and hides the
 * activity overlay around the request and hides the screen before reporting a new name or a
 * cancel. It also runs an error overlay whose retry calls the model again. Each exit goes through
 * finish, whose finished_ flag lets finishFlow run at most once.
 */
#include "flows/rename/KSRenameViewCoordinator.h"

#include <mutex>

#include "flows/rename/KSEditStepActivity.h"
#include "flows/rename/KSEditStepErrorDescriptor.h"
#include "platform/ui/Storyboard.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSNavigationController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSRenameViewCoordinator::registerScreens() {
    static std::once_flag once;
    // call_once registers the makers once per process, however many coordinators start. The common
    // screens are registered before the rename maker is added under the same storyboard name.
    std::call_once(once, [] {
        KSCommonViewControllersFactory::registerCommonScreens();
        platform::Storyboard::registerMaker(KSCommonViewControllersFactory::kStoryboardName, "rename",
                                            [] { return std::make_shared<KSRenameViewController>(); });
    });
}

void KSRenameViewCoordinator::start() {
    registerScreens();
    renameViewController =
        std::dynamic_pointer_cast<KSRenameViewController>(KSCommonViewControllersFactory::renameViewController());
    // If the factory gives no rename controller, or the configurator or presenter is missing,
    // start returns with nothing shown and finishFlow is not called.
    if (!renameViewController || !configurator || !viewPresenter) return;
    renameViewController->setAnalyticsState(configurator->analyticsStateForRenameView);
    auto model = std::make_shared<KSRenameViewModel>(services, configurator->nodeKey, configurator->currentName,
                                                     configurator->renameLogic);
    auto self = std::static_pointer_cast<KSRenameViewCoordinator>(shared_from_this());
    std::weak_ptr<KSRenameViewCoordinator> weakSelf = self;
    // The model holds the coordinator only weakly, so the coordinator's own owner must keep it
    // alive for the delegate calls to arrive.
    model->delegate = self;
    renameViewController->viewModel = model;
    if (viewPresenter->isModal()) {
        viewPresenter->showViewController(KSNavigationController::make(renameViewController));
        return;
    }
    auto host = std::make_shared<KSSwipeToBackViewController>();
    host->setDebugName("KSRenameViewController");
    // On the non-modal path, a completed back swipe ends the step with nullopt at once, without
    // calling hideViewControllerAnimated. The host's own back button is hidden below.
    host->onSwipeToBackDidOccur = [weakSelf] {
        if (auto self = weakSelf.lock()) self->finish(std::nullopt);
    };
    ks_addChildViewController(host, renameViewController, true);
    host->navigationItem()->setHidesBackButton(true);
    viewPresenter->showViewController(host);
}

void KSRenameViewCoordinator::finish(std::optional<std::string> name) {
    // finished_ drops a second end, for example a swipe back while a hide started by Cancel is
    // still running. finishFlow is copied before the call, so the callback may clear or replace
    // finishFlow without destroying the function that is running.
    if (finished_) return;
    finished_ = true;
    if (finishFlow) {
        auto callback = finishFlow;
        callback(std::move(name));
    }
}

void KSRenameViewCoordinator::wizardNavigationCancelDidPress() {
    auto self = std::static_pointer_cast<KSRenameViewCoordinator>(shared_from_this());
    // self is captured strongly so the coordinator lives until the screen is hidden, and finish
    // runs only after hiding.
    viewPresenter->hideViewControllerAnimated(true, [self] { self->finish(std::nullopt); });
}

void KSRenameViewCoordinator::renameTableViewModelDidUpdateWithName(const std::string& name) {
    auto self = std::static_pointer_cast<KSRenameViewCoordinator>(shared_from_this());
    viewPresenter->hideViewControllerAnimated(true, [self, name] { self->finish(name); });
}

void KSRenameViewCoordinator::renameTableViewModelShowActivityWithCompletion(std::function<void()> completion) {
    // The overlay covers the rename screen with the configurator's title and activity state. Its
    // completion is what starts the model's 1.0 s wait before the send.
    activity_.show(renameViewController, configurator->renamingActivityTitle, configurator->analyticsStateForActivityView, std::move(completion));
    activityViewController = activity_.overlay();
}

void KSRenameViewCoordinator::renameTableViewModelHideActivityWithCompletion(std::function<void()> completion) {
    // This pointer is weak, unlike in the hide-screen callbacks. If the coordinator is gone the
    // completion still runs, so the model still clears its in-progress flag.
    std::weak_ptr<KSRenameViewCoordinator> weakSelf = weakFromThisAs<KSRenameViewCoordinator>();
    activity_.hide([weakSelf, completion] {
        if (auto self = weakSelf.lock()) self->activityViewController = nullptr;
        if (completion) completion();
    });
}

void KSRenameViewCoordinator::renameTableViewModelShowError(KSUILayerError error, const std::string& name) {
    if (!renameViewController) return;
    std::weak_ptr<KSRenameViewModel> weakModel = renameViewController->viewModel;
    // Retry holds the model weakly and sends the same name again through changeNameTo, which shows
    // the activity and waits again. The error overlay runs as a child coordinator, so the rename
    // step stays open.
    auto descriptor = KSEditStepErrorDescriptor::make(error, configurator->analyticsStateForErrorView,
                                                      [weakModel, name] {
                                                          if (auto model = weakModel.lock()) model->changeNameTo(name);
                                                      },
                                                      nullptr);
    KSOverlayErrorCoordinator::runAsChild(*this, descriptor, renameViewController, configurator->analyticsStateForErrorView);
}

}  // namespace kestrune
