/*
 * Runs the icon choice step: start fetches the screen from the storyboard, makes the model with
 * this coordinator as its delegate, wraps the screen in a swipe-to-back host and shows it through
 * the presenter. The model then drives it: the activity overlay via activity_, the error overlay,
 * and the end. Back and a reported type both hide the screen first and finish in the hide's
 * completion, while a swipe back finishes at once. finish calls finishFlow at most once.
 */
#include "flows/change_icon/KSDLChangeIconViewCoordinator.h"

#include <mutex>

#include "flows/rename/KSEditStepActivity.h"
#include "flows/rename/KSEditStepErrorDescriptor.h"
#include "platform/ui/Storyboard.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

namespace {
constexpr const char* kDeviceListStoryboard = "DeviceList";
}

std::shared_ptr<KSDLChangeIconViewController> KSDLChangeIconViewCoordinator::changeIconViewController() {
    // The maker is registered once per process; each instantiate after that builds a new
    // controller.
    static std::once_flag once;
    std::call_once(once, [] {
        platform::Storyboard::registerMaker(kDeviceListStoryboard, "changeIcon",
                                            [] { return std::make_shared<KSDLChangeIconViewController>(); });
    });
    auto board = platform::Storyboard::named(kDeviceListStoryboard);
    // Null when the storyboard is missing or its "changeIcon" scene is of another class.
    return board ? std::dynamic_pointer_cast<KSDLChangeIconViewController>(board->instantiateViewController("changeIcon"))
                 : nullptr;
}

void KSDLChangeIconViewCoordinator::start() {
    iconViewController = changeIconViewController();
    // Without a screen or a presenter the step never shows and finishFlow never runs.
    if (!iconViewController || !viewPresenter) return;
    auto model = std::make_shared<KSDLChangeIconViewModel>(deviceKey, deviceType, services);
    auto self = std::static_pointer_cast<KSDLChangeIconViewCoordinator>(shared_from_this());
    std::weak_ptr<KSDLChangeIconViewCoordinator> weakSelf = self;
    // The model holds this delegate weakly, while the coordinator holds the screen and the screen
    // holds the model, so no ownership cycle forms.
    model->delegate = self;
    iconViewController->viewModel = model;
    auto host = std::make_shared<KSSwipeToBackViewController>();
    host->setDebugName("KSDLChangeIconViewController");
    host->onSwipeToBackDidOccur = [weakSelf] {
        // A swipe back finishes with no type and does not hide anything through the presenter.
        if (auto self = weakSelf.lock()) self->finish(std::nullopt);
    };
    ks_addChildViewController(host, iconViewController, true);
    host->navigationItem()->setHidesBackButton(true);
    viewPresenter->showViewController(host);
}

void KSDLChangeIconViewCoordinator::finish(std::optional<std::string> type) {
    // finished_ makes any second ending, such as a hide completing after a swipe, a no-op.
    if (finished_) return;
    finished_ = true;
    if (finishFlow) {
        // The copy keeps the function alive even if the callback reassigns or clears finishFlow.
        auto callback = finishFlow;
        callback(std::move(type));
    }
}

void KSDLChangeIconViewCoordinator::wizardNavigationBackDidPress() {
    auto self = std::static_pointer_cast<KSDLChangeIconViewCoordinator>(shared_from_this());
    // The strong capture keeps the coordinator alive until the hide completes.
    viewPresenter->hideViewControllerAnimated(true, [self] { self->finish(std::nullopt); });
}

void KSDLChangeIconViewCoordinator::changeIconViewModelStateWasChangedWithDeviceType(std::optional<std::string> type) {
    auto self = std::static_pointer_cast<KSDLChangeIconViewCoordinator>(shared_from_this());
    // The type is nullopt when the choice was unchanged and the new key after a stored change.
    viewPresenter->hideViewControllerAnimated(true, [self, type] { self->finish(type); });
}

void KSDLChangeIconViewCoordinator::changeIconViewModelShowActivityWithCompletion(std::function<void()> completion) {
    // The completion runs once the overlay is up; the model's completion sends the chosen type
    // then.
    activity_.show(iconViewController, KSCommonViewControllersFactory::localizedString("deviceDetailsChangeIconActivityTitle"), std::string(kActivityState), std::move(completion));
    activityViewController = activity_.overlay();
}

void KSDLChangeIconViewCoordinator::changeIconViewModelHideActivityWithCompletion(std::function<void()> completion) {
    std::weak_ptr<KSDLChangeIconViewCoordinator> weakSelf = weakFromThisAs<KSDLChangeIconViewCoordinator>();
    activity_.hide([weakSelf, completion] {
        // The reference is cleared only while the coordinator lives, but the completion always
        // runs.
        if (auto self = weakSelf.lock()) self->activityViewController = nullptr;
        if (completion) completion();
    });
}

void KSDLChangeIconViewCoordinator::changeIconViewModelShowError(KSUILayerError error) {
    if (!iconViewController) return;
    // The model is captured weakly so the error overlay's actions keep it alive no longer than the
    // screen does.
    std::weak_ptr<KSDLChangeIconViewModel> weakModel = iconViewController->viewModel;
    auto descriptor = KSEditStepErrorDescriptor::make(
        error, kErrorState,
        [weakModel] {
            // Try again saves the selectedIndex that failed.
            if (auto model = weakModel.lock()) model->saveSelectedIcon();
        },
        [weakModel] {
            // Cancel moves the selection back to the step's current type.
            if (auto model = weakModel.lock()) model->resetSelectedIcon();
        });
    KSOverlayErrorCoordinator::runAsChild(*this, descriptor, iconViewController, std::string(kErrorState));
}

}  // namespace kestrune
