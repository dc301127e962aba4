/*
 * Runs the details step: start wraps the chosen details screen in a swipe-to-back container and
 * shows it, and finish reports a result once through finishFlow. As the details model's weak
 * delegate, the coordinator answers its requests. Back hides the container, rename and icon-grid
 * taps start child coordinators whose results return through the model's completion, and a failed
 * refresh shows the connection-lost overlay. A carousel save is wrapped in an activity overlay
 * and, on failure, an error overlay. The finished_ and connectionLostShown_ flags each allow their
 * action only once.
 */
#include "flows/device_list/details/KSDLDeviceDetailsViewCoordinator.h"

#include "client/KSServicesProvider.h"
#include "flows/change_icon/KSDLChangeIconViewCoordinator.h"
#include "flows/device_list/KSDLViewControllersFactory.h"
#include "flows/rename/KSEditStepActivity.h"
#include "flows/device_list/KSDeviceListItem.h"
#include "flows/device_list/details/KSDLDeviceDetailsViewController.h"
#include "flows/device_list/details/KSDLVPNDeviceDetailsViewController.h"
#include "flows/device_list/details/KSDetailsConnectionLost.h"
#include "flows/rename/KSEditStepErrorDescriptor.h"
#include "flows/rename/KSRenameViewCoordinator.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSDLDeviceDetailsViewCoordinator::start() {
    auto container = std::make_shared<KSSwipeToBackViewController>();
    container->setDebugName("KSDLDeviceDetailsContainer");
    std::weak_ptr<KSDLDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDLDeviceDetailsViewCoordinator>();
    // A swipe back ends the step with result 0 directly, with no hide call.
    container->onSwipeToBackDidOccur = [weakSelf] {
        if (auto self = weakSelf.lock()) self->finish(0);
    };
    containerViewController = container;

    std::shared_ptr<platform::ViewController> screen;
    // A topology node wins over a VPN client when an item has both; the model is built only when
    // the factory returns a screen.
    if (listItem && listItem->topologyNode()) {
        auto details = KSDLViewControllersFactory::deviceDetailsViewController();
        if (details) {
            deviceDetailsViewModel = std::make_shared<KSDLDeviceDetailsViewModel>(listItem->topologyNode(), services);
            // delegate is weak, so the model, which this coordinator owns, does not keep the
            // coordinator alive.
            deviceDetailsViewModel->delegate = weakSelf;
            details->viewModel = deviceDetailsViewModel;
        }
        screen = details;
    } else if (listItem && listItem->vpnNode()) {
        auto vpn = KSDLViewControllersFactory::vpnDeviceDetailsViewController();
        if (vpn) {
            vpn->viewModel = std::make_shared<KSDLVPNDeviceDetailsViewModel>(listItem->vpnNode());
            // The VPN screen has no details model; its Back takes the same hide-then-finish path.
            vpn->viewModel->onBackDidPress = [weakSelf] {
                if (auto self = weakSelf.lock()) self->wizardNavigationBackDidPress();
            };
        }
        screen = vpn;
    }
    // No screen (an item of neither kind or a factory miss) or no presenter ends with 0 inside
    // start, so finishFlow must already be set.
    if (!screen || !viewPresenter) {
        finish(0);
        return;
    }
    ks_addChildViewController(container, screen, true);
    container->navigationItem()->setHidesBackButton(true);
    viewPresenter->showViewController(container);
}

void KSDLDeviceDetailsViewCoordinator::finish(std::int64_t result) {
    // Later calls return at once, so a swipe, a Back and the connection-lost OK cannot report
    // twice.
    if (finished_) return;
    finished_ = true;
    // Stops the timer and the request in flight, so no refresh runs after the step has ended.
    if (deviceDetailsViewModel) deviceDetailsViewModel->cancelRefreshingOfDeviceDetails();
    if (finishFlow) {
        // The copy is called, so the handler may clear or replace finishFlow while it runs.
        auto callback = finishFlow;
        callback(result);
    }
}

void KSDLDeviceDetailsViewCoordinator::wizardNavigationBackDidPress() {
    std::weak_ptr<KSDLDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDLDeviceDetailsViewCoordinator>();
    // Result 0 is reported only once the hide animation completes.
    viewPresenter->hideViewControllerAnimated(true, [weakSelf] {
        if (auto self = weakSelf.lock()) self->finish(0);
    });
}

void KSDLDeviceDetailsViewCoordinator::deviceDetailsRenameDidPressWithCurrentName(const std::string& currentName,
                                                                                  const std::string& deviceKey,
                                                                                  Completion completionHandler) {
    auto configurator = KSRenameViewConfigurator::configuratorForDeviceListFlowWithNodeKey(deviceKey, currentName);
    auto rename = std::make_shared<KSRenameViewCoordinator>(viewPresenter, services, configurator);
    std::weak_ptr<KSDLDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDLDeviceDetailsViewCoordinator>();
    std::weak_ptr<KSRenameViewCoordinator> weakChild = rename;
    // The child stays in the child list until it finishes. The closure holds the child weakly,
    // removes it first, then passes the optional name to the model's completion.
    rename->finishFlow = [weakSelf, weakChild, completionHandler](std::optional<std::string> name) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->removeChildCoordinator(weakChild.lock());
        if (completionHandler) completionHandler(std::move(name));
    };
    addChildCoordinator(rename);
    rename->start();
}

void KSDLDeviceDetailsViewCoordinator::deviceDetailsChangeTypeDidPressWithCurrentType(const std::string& currentType,
                                                                                      const std::string& deviceKey,
                                                                                      Completion completionHandler) {
    auto icon = std::make_shared<KSDLChangeIconViewCoordinator>(viewPresenter, deviceKey, currentType, services);
    std::weak_ptr<KSDLDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDLDeviceDetailsViewCoordinator>();
    std::weak_ptr<KSDLChangeIconViewCoordinator> weakChild = icon;
    // Same pattern as renaming: remove the child, then hand the optional type back to the model.
    icon->finishFlow = [weakSelf, weakChild, completionHandler](std::optional<std::string> type) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->removeChildCoordinator(weakChild.lock());
        if (completionHandler) completionHandler(std::move(type));
    };
    addChildCoordinator(icon);
    icon->start();
}

void KSDLDeviceDetailsViewCoordinator::deviceDetailsRefreshError() {
    // Shown at most once per coordinator, never after finish, and only when there is a container
    // to cover.
    if (connectionLostShown_ || finished_ || !containerViewController) return;
    connectionLostShown_ = true;
    // Stops the timer and request, so no refresh runs behind the overlay.
    if (deviceDetailsViewModel) deviceDetailsViewModel->cancelRefreshingOfDeviceDetails();
    std::weak_ptr<KSDLDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDLDeviceDetailsViewCoordinator>();
    // The overlay's OK ends the step with result 1.
    KSDetailsConnectionLost::show(*this, containerViewController, viewPresenter, [weakSelf] {
        if (auto self = weakSelf.lock()) self->finish(1);
    });
}

void KSDLDeviceDetailsViewCoordinator::deviceDetailsChangeIconShowActivityWithCompletion(std::function<void()> completion) {
    // The model's completion sends the new type once the loader is up; activityViewController
    // keeps a reference to the overlay for outside readers.
    activity_.show(containerViewController, KSCommonViewControllersFactory::localizedString("deviceDetailsChangeIconActivityTitle"), std::string(kChangingIconState), std::move(completion));
    activityViewController = activity_.overlay();
}

void KSDLDeviceDetailsViewCoordinator::deviceDetailsChangeIconHideActivityWithCompletion(std::function<void()> completion) {
    std::weak_ptr<KSDLDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDLDeviceDetailsViewCoordinator>();
    activity_.hide([weakSelf, completion] {
        // The reference is cleared before the completion runs, and that completion either resumes
        // refreshing or shows the error.
        if (auto self = weakSelf.lock()) self->activityViewController = nullptr;
        if (completion) completion();
    });
}

void KSDLDeviceDetailsViewCoordinator::deviceDetailsChangeIconShowError(KSUILayerError error) {
    if (!containerViewController) return;
    // The error actions hold the model weakly. The first re-runs saveDeviceTypeIfNeeded, which
    // resends the carousel's still-selected type; the second resets the carousel to the stored
    // type.
    std::weak_ptr<KSDLDeviceDetailsViewModel> weakModel = deviceDetailsViewModel;
    auto descriptor = KSEditStepErrorDescriptor::make(
        error, kChangingIconErrorState,
        [weakModel] {
            if (auto model = weakModel.lock()) model->saveDeviceTypeIfNeeded();
        },
        [weakModel] {
            if (auto model = weakModel.lock()) model->resetDeviceType();
        });
    KSOverlayErrorCoordinator::runAsChild(*this, descriptor, containerViewController, std::string(kChangingIconErrorState));
}

}  // namespace kestrune
