#include "flows/device_list/KSDLLandingViewCoordinator.h"

#include "flows/device_list/KSDLGroupingViewCoordinator.h"
#include "flows/device_list/KSDLLandingViewController.h"
#include "flows/device_list/KSDLViewControllersFactory.h"
#include "flows/device_list/KSDeviceListErrorViewController.h"
#include "flows/device_list/KSDeviceListViewController.h"
#include "platform/ui/Application.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSSystem.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

KSDLLandingViewCoordinator::~KSDLLandingViewCoordinator() {
    // Dropped by the client's teardown (the host's cancel): nothing of the list may run on.
    if (auto model = landingViewModel_.lock()) model->endFlow();
    if (auto list = deviceListViewModel()) list->endFlow();
}

void KSDLLandingViewCoordinator::start() {
    auto weak = weakFromThisAs<KSDLLandingViewCoordinator>();
    swipeableContainer_ = std::make_shared<KSSwipeToBackViewController>();
    swipeableContainer_->setDebugName("KSDLLandingContainer");
    swipeableContainer_->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    auto landing = KSDLViewControllersFactory::landingViewController();
    if (!landing) return;
    landingViewController_ = landing;

    auto model = std::make_shared<KSDLLandingViewModel>(services);
    model->onBackDidPress = [weak] {
        auto self = weak.lock();
        if (!self || !self->viewPresenter) return;
        self->viewPresenter->hideViewControllerAnimated(true, [weak] {
            if (auto self = weak.lock()) self->finish();
        });
    };
    model->onGroupingDidPress = [weak] {
        if (auto self = weak.lock()) self->showGroupingTypeFlow();
    };
    model->stateDidChangeHandler = [weak](KSDLLandingState state) {
        auto self = weak.lock();
        if (!self) return;
        auto child = self->childViewControllerForState(state);
        auto landing = self->landingViewController();
        if (child && landing) landing->showChildViewController(child);
    };
    model->shouldPreventDeviceListRefresh = [weak] {
        auto self = weak.lock();
        return self ? self->preventDeviceListRefresh_ : false;
    };
    landingViewModel_ = model;
    landing->viewModel = model;
    ks_addChildViewController(swipeableContainer_, landing, true);
    if (viewPresenter) viewPresenter->showViewController(swipeableContainer_);
}

void KSDLLandingViewCoordinator::finish() {
    // The flow is over: nothing that is still pending may start discovering again.
    if (auto model = landingViewModel_.lock()) model->endFlow();
    if (auto list = deviceListViewModel()) list->endFlow();
    if (finishFlow) finishFlow();
}

std::shared_ptr<platform::ViewController> KSDLLandingViewCoordinator::childViewControllerForState(std::uint64_t state) {
    switch (state) {
        case KSDLLandingStateLoading:
            return KSCommonViewControllersFactory::activityViewController();
        case KSDLLandingStateLoaded: {
            auto landingModel = landingViewModel_.lock();
            if (!landingModel) return nullptr;
            auto model = KSDeviceListViewModel::make(landingModel->topologyOverview(), landingModel->usbDevices(),
                                                     landingModel->handsets(), landingModel->applicationSwitchResult(),
                                                     services);
            auto weak = weakFromThisAs<KSDLLandingViewCoordinator>();
            model->deviceListErrorHandler = [weak] {
                if (auto self = weak.lock()) self->fullRefresh();
            };
            model->onShowDeviceDetailsHandler = [weak](const std::shared_ptr<KSDeviceListItem>& item) {
                if (auto self = weak.lock()) self->runDeviceDetailsFlowForListItem(item);
            };
            auto screen = KSDLViewControllersFactory::deviceListViewController();
            if (!screen) return nullptr;
            screen->viewModel = model;
            deviceListViewModel_ = model;
            return screen;
        }
        case KSDLLandingStateErrorNotConnectedToWLAN:
            return createAndConfigureErrorViewController(true);
        case KSDLLandingStateErrorNoInternet:
            return createAndConfigureErrorViewController(false);
        default:
            return nullptr;
    }
}

std::shared_ptr<platform::ViewController> KSDLLandingViewCoordinator::createAndConfigureErrorViewController(
    bool notConnectedToWLAN) {
    const auto title = KSCommonViewControllersFactory::localizedString(notConnectedToWLAN ? "txtLblNotConnectedToWLAN"
                                                                                         : "txtLblNoInternetConnection");
    const auto details = KSCommonViewControllersFactory::localizedString(notConnectedToWLAN ? "txtNotConnectedToWLAN"
                                                                                           : "txtNoInternetConnection");
    auto model = std::make_shared<KSDeviceListErrorViewModel>(
        title, details, notConnectedToWLAN ? "DeviceListErrorNotConnectedToWLAN" : "DeviceListErrorNoInternet");
    model->onSettingsDidPressHandler = [] { KSSystem::openSystemSettings(); };
    auto weak = weakFromThisAs<KSDLLandingViewCoordinator>();
    model->onRetryDidPressHandler = [weak] {
        if (auto self = weak.lock()) self->fullRefresh();
    };
    auto screen = KSDLViewControllersFactory::errorViewController();
    if (screen) screen->viewModel = model;
    return screen;
}

void KSDLLandingViewCoordinator::fullRefresh() {
    auto landing = landingViewController();
    if (landing && landing->viewModel) landing->viewModel->refreshDeviceList();
}

void KSDLLandingViewCoordinator::silentRefresh() {
    if (auto list = deviceListViewModel()) list->refreshDeviceList();
}

// --- the grouping chooser ---

void KSDLLandingViewCoordinator::showGroupingTypeFlow() {
    auto list = deviceListViewModel();
    if (!list) return;
    preventDeviceListRefresh_ = true;
    list->cancelRefreshingOfDeviceList();
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(swipeableContainer_);
    auto chooser = std::make_shared<KSDLGroupingViewCoordinator>(presenter, list->groupingType());
    auto weak = weakFromThisAs<KSDLLandingViewCoordinator>();
    std::weak_ptr<KSDLGroupingViewCoordinator> weakChooser = chooser;
    chooser->finishFlow = [weak, weakChooser](KSDeviceListViewGrouping grouping) {
        auto self = weak.lock();
        if (!self) return;
        auto list = self->deviceListViewModel();
        if (list) list->setGroupingType(grouping);
        auto chooser = weakChooser.lock();
        if (!chooser) return;
        self->removeChildCoordinator(chooser);
        self->preventDeviceListRefresh_ = false;
        if (list) list->scheduleRefreshingOfDeviceList();
    };
    addChildCoordinator(chooser);
    chooser->start();
}

// --- details ---

KSDLLandingViewCoordinator::KSDLRefresh KSDLLandingViewCoordinator::refreshForDetailsResult(KSDLDetailsKind kind,
                                                                                           std::int64_t result) {
    switch (kind) {
        case KSDLDetailsKindTopologyNode:
            if (result == 1 || result == 2) return KSDLRefresh::Full;
            return result == 0 ? KSDLRefresh::Silent : KSDLRefresh::None;
        case KSDLDetailsKindVPNNode:
        case KSDLDetailsKindHandsetInformation:
        case KSDLDetailsKindUSBDevice:
            return KSDLRefresh::Silent;
        default:
            if (result == 1) return KSDLRefresh::Full;
            return result == 0 ? KSDLRefresh::Silent : KSDLRefresh::None;
    }
}

void KSDLLandingViewCoordinator::runDeviceDetailsFlowForListItem(const std::shared_ptr<KSDeviceListItem>& item) {
    if (!item || !detailsStepMaker) return;
    const KSDLDetailsKind kind = KSDLDetailsKindForItem(*item);
    auto step = detailsStepMaker(kind, KSDLDetailsRequest{item, viewPresenter, services});
    if (!step || !step->coordinator) return;
    preventDeviceListRefresh_ = true;
    auto weak = weakFromThisAs<KSDLLandingViewCoordinator>();
    std::weak_ptr<KSCoordinator> weakChild = step->coordinator;
    if (step->setFinishFlow) {
        step->setFinishFlow([weak, weakChild, kind](std::int64_t result) {
            auto self = weak.lock();
            auto child = weakChild.lock();
            if (!self || !child) return;
            self->removeChildCoordinator(child);
            self->preventDeviceListRefresh_ = false;
            switch (refreshForDetailsResult(kind, result)) {
                case KSDLRefresh::Full:
                    self->fullRefresh();
                    break;
                case KSDLRefresh::Silent:
                    self->silentRefresh();
                    break;
                case KSDLRefresh::None:
                    break;
            }
        });
    }
    addChildCoordinator(step->coordinator);
    step->coordinator->start();
}

}  // namespace kestrune
