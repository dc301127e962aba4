/*
 * Builds and drives the device list flow. start wraps the landing screen in a swipe-to-back
 * container, wires the landing model's callbacks back to this coordinator, and hands the container
 * to the presenter. Each state change of the model comes back through childViewControllerForState,
 * which builds the activity, list or error screen; building the list also keeps its model weakly
 * for silent refreshes and grouping. Details and grouping sub-flows run as child coordinators
 * while preventDeviceListRefresh_ is set, and their finish callbacks clear it and choose the
 * refresh that follows. finish and the destructor both end the landing and list models.
 */
#include "flows/device_list/KSDLLandingViewCoordinator.h"

#include "flows/device_list/KSDLGroupingViewCoordinator.h"
#include "flows/device_list/KSDLLandingViewController.h"
#include "flows/device_list/KSDLViewControllersFactory.h"
#include "flows/device_list/KSDeviceListErrorViewController.h"
#include "flows/device_list/KSDeviceListViewController.h"
#include "flows/device_list/details/KSDLDeviceDetailsViewCoordinator.h"
#include "flows/device_list/details/KSDeviceDetailsViewCoordinator.h"
#include "flows/device_list/details/KSHandsetDetailsViewCoordinator.h"
#include "flows/device_list/details/KSUSBNodeDetailsViewCoordinator.h"
#include "flows/device_list/details/KSVPNNodeDetailsViewCoordinator.h"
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
    // The coordinator owns the container strongly. A swipe back calls finish at once, without the
    // animated hide that the back item uses.
    swipeableContainer_ = std::make_shared<KSSwipeToBackViewController>();
    swipeableContainer_->setDebugName("KSDLLandingContainer");
    swipeableContainer_->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    auto landing = KSDLViewControllersFactory::landingViewController();
    // Without a landing screen, start returns with nothing shown, no model made, and finishFlow
    // never called.
    if (!landing) return;
    landingViewController_ = landing;

    auto model = std::make_shared<KSDLLandingViewModel>(services);
    model->onBackDidPress = [weak] {
        auto self = weak.lock();
        // Without a presenter the back item does nothing.
        if (!self || !self->viewPresenter) return;
        // finish runs only once the hide animation has completed.
        self->viewPresenter->hideViewControllerAnimated(true, [weak] {
            if (auto self = weak.lock()) self->finish();
        });
    };
    model->onGroupingDidPress = [weak] {
        if (auto self = weak.lock()) self->showGroupingTypeFlow();
    };
    // When a state has no screen, for example state 0, the landing keeps its current child.
    model->stateDidChangeHandler = [weak](KSDLLandingState state) {
        auto self = weak.lock();
        if (!self) return;
        auto child = self->childViewControllerForState(state);
        auto landing = self->landingViewController();
        if (child && landing) landing->showChildViewController(child);
    };
    // Once the coordinator is gone this answers false, so the model's own flow checks decide
    // alone.
    model->shouldPreventDeviceListRefresh = [weak] {
        auto self = weak.lock();
        return self ? self->preventDeviceListRefresh_ : false;
    };
    // Only the landing screen owns the model; the coordinator keeps it weakly.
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

// Each time the state becomes loaded, a new list model is built from the last chain's results, and
// it replaces the previous one.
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
            // The list's error action goes through the landing model as a full reload, so the
            // activity screen comes back.
            model->deviceListErrorHandler = [weak] {
                if (auto self = weak.lock()) self->fullRefresh();
            };
            model->onShowDeviceDetailsHandler = [weak](const std::shared_ptr<KSDeviceListItem>& item) {
                if (auto self = weak.lock()) self->showDeviceDetailsForListItem(item);
            };
            auto screen = KSDLViewControllersFactory::deviceListViewController();
            if (!screen) return nullptr;
            screen->viewModel = model;
            // The new list screen owns this model; the weak reference follows whichever list was
            // built last.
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
    // The flag picks the title, the details text and the analytics state together: true gives the
    // not-on-Wi-Fi set, false the no-internet set.
    const auto title = KSCommonViewControllersFactory::localizedString(notConnectedToWLAN ? "txtLblNotConnectedToWLAN"
                                                                                         : "txtLblNoInternetConnection");
    const auto details = KSCommonViewControllersFactory::localizedString(notConnectedToWLAN ? "txtNotConnectedToWLAN"
                                                                                           : "txtNoInternetConnection");
    auto model = std::make_shared<KSDeviceListErrorViewModel>(
        title, details, notConnectedToWLAN ? "DeviceListErrorNotConnectedToWLAN" : "DeviceListErrorNoInternet");
    // Opening settings needs no coordinator, so this closure captures nothing.
    model->onSettingsDidPressHandler = [] { KSSystem::openSystemSettings(); };
    auto weak = weakFromThisAs<KSDLLandingViewCoordinator>();
    model->onRetryDidPressHandler = [weak] {
        if (auto self = weak.lock()) self->fullRefresh();
    };
    auto screen = KSDLViewControllersFactory::errorViewController();
    // If the factory returns null, null is returned and the landing keeps its current child.
    if (screen) screen->viewModel = model;
    return screen;
}

void KSDLLandingViewCoordinator::fullRefresh() {
    auto landing = landingViewController();
    // This goes through refreshDeviceList, which does nothing once the flow has ended or while a
    // sub-flow blocks refreshes.
    if (landing && landing->viewModel) landing->viewModel->refreshDeviceList();
}

void KSDLLandingViewCoordinator::silentRefresh() {
    // A silent refresh leaves the landing's state alone and does nothing when no list is shown.
    if (auto list = deviceListViewModel()) list->refreshDeviceList();
}

// --- the grouping chooser ---

void KSDLLandingViewCoordinator::showGroupingTypeFlow() {
    // The chooser runs only while a list is shown, because it starts from the list's current
    // grouping.
    auto list = deviceListViewModel();
    if (!list) return;
    // Full refreshes are blocked and the list's own refresh is cancelled before the chooser is
    // presented.
    preventDeviceListRefresh_ = true;
    list->cancelRefreshingOfDeviceList();
    // The chooser is presented modally over the swipe-to-back container.
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(swipeableContainer_);
    auto chooser = std::make_shared<KSDLGroupingViewCoordinator>(presenter, list->groupingType());
    auto weak = weakFromThisAs<KSDLLandingViewCoordinator>();
    std::weak_ptr<KSDLGroupingViewCoordinator> weakChooser = chooser;
    chooser->finishFlow = [weak, weakChooser](KSDeviceListViewGrouping grouping) {
        auto self = weak.lock();
        if (!self) return;
        auto list = self->deviceListViewModel();
        // The chosen grouping is applied before the chooser is checked, so it is applied even when
        // the chooser is already gone.
        if (list) list->setGroupingType(grouping);
        auto chooser = weakChooser.lock();
        // When the chooser is already gone, the block flag stays set and no list refresh is
        // scheduled.
        if (!chooser) return;
        self->removeChildCoordinator(chooser);
        self->preventDeviceListRefresh_ = false;
        // After grouping, the list schedules its own refresh instead of a full reload.
        if (list) list->scheduleRefreshingOfDeviceList();
    };
    // The child list holds the chooser strongly; its finish callback holds it only weakly.
    addChildCoordinator(chooser);
    chooser->start();
}

// --- details ---

void KSDLLandingViewCoordinator::showDeviceDetailsForListItem(const std::shared_ptr<KSDeviceListItem>& item) {
    if (!item) return;
    // The checks run in a fixed order, so an item that carries both a topology node and a VPN node
    // goes to the topology details.
    if (item->topologyNode()) return runNewDeviceDetailsFlowForTopologyNode(item->topologyNode());
    if (item->vpnNode()) return runNewDeviceDetailsFlowForVPNNode(item->vpnNode());
    if (item->handsetInformation()) return runNewDeviceDetailsFlowForHandsetInformation(*item->handsetInformation());
    if (item->usbDevice()) return runNewDeviceDetailsFlowForUSBNode(*item->usbDevice());
    runDeviceDetailsFlowForListItem(item);
}

// Full results are checked first. With {1, 2}, result 2 gives Full, 0 gives Silent and 3 gives
// None; a 0 placed in fullResults would give Full.
KSDLLandingViewCoordinator::KSDLRefresh KSDLLandingViewCoordinator::refreshForResult(
    std::int64_t result, std::initializer_list<std::int64_t> fullResults) {
    for (const auto full : fullResults)
        if (result == full) return KSDLRefresh::Full;
    return result == 0 ? KSDLRefresh::Silent : KSDLRefresh::None;
}

template <typename MakeDetails, typename RefreshFor>
void KSDLLandingViewCoordinator::runDetailsFlow(MakeDetails makeDetails, RefreshFor refreshFor) {
    // Full refreshes are blocked before the step is made, so a refresh asked for while the step
    // starts is ignored.
    preventDeviceListRefresh_ = true;
    auto details = makeDetails();
    auto weak = weakFromThisAs<KSDLLandingViewCoordinator>();
    std::weak_ptr<KSCoordinator> weakDetails = details;
    // Whatever the step's finish callback takes (nothing, or its result) goes to refreshFor.
    details->finishFlow = [weak, weakDetails, refreshFor](auto... result) {
        endDetailsFlow(weak, weakDetails, refreshFor(result...));
    };
    // The child list keeps the step alive; the finish callback holds both the step and this
    // coordinator weakly.
    addChildCoordinator(details);
    details->start();
}

void KSDLLandingViewCoordinator::endDetailsFlow(const std::weak_ptr<KSDLLandingViewCoordinator>& weakSelf,
                                                const std::weak_ptr<KSCoordinator>& weakDetails, KSDLRefresh refresh) {
    auto self = weakSelf.lock();
    auto details = weakDetails.lock();
    // When either one is gone nothing happens, and the block flag stays set.
    if (!self || !details) return;
    self->removeChildCoordinator(details);
    // The flag is cleared before refreshing, because fullRefresh reaches refreshDeviceList, which
    // would otherwise see the block through shouldPreventDeviceListRefresh.
    self->preventDeviceListRefresh_ = false;
    switch (refresh) {
        case KSDLRefresh::Full:
            self->fullRefresh();
            break;
        case KSDLRefresh::Silent:
            self->silentRefresh();
            break;
        case KSDLRefresh::None:
            break;
    }
}

void KSDLLandingViewCoordinator::runNewDeviceDetailsFlowForTopologyNode(
    const std::shared_ptr<KSTopologyNode>& topologyNode) {
    // A null node starts no step and leaves refreshes unblocked.
    if (!topologyNode) return;
    // Capturing by reference is enough here, because runDetailsFlow calls makeDetails before it
    // returns.
    runDetailsFlow(
        [&] { return std::make_shared<KSDeviceDetailsViewCoordinator>(viewPresenter, topologyNode, services); },
        // 1 connection lost, 2 extender unpaired: the list is stale; 0 closed.
        [](std::uint64_t result) { return refreshForResult(static_cast<std::int64_t>(result), {1, 2}); });
}

void KSDLLandingViewCoordinator::runNewDeviceDetailsFlowForVPNNode(const std::shared_ptr<KSVPNNode>& vpnNode) {
    if (!vpnNode) return;
    // The VPN step's finish callback takes no result, so it always ends in a silent refresh.
    runDetailsFlow([&] { return std::make_shared<KSVPNNodeDetailsViewCoordinator>(viewPresenter, vpnNode); },
                   [] { return KSDLRefresh::Silent; });
}

void KSDLLandingViewCoordinator::runNewDeviceDetailsFlowForHandsetInformation(
    const KSHandsetInformation& handsetInformation) {
    // The handset step's result is ignored: it always ends in a silent refresh.
    runDetailsFlow(
        [&] {
            return std::make_shared<KSHandsetDetailsViewCoordinator>(viewPresenter, handsetInformation, services);
        },
        [](std::uint64_t) { return KSDLRefresh::Silent; });
}

void KSDLLandingViewCoordinator::runNewDeviceDetailsFlowForUSBNode(const KSUSBDevice& usbNode) {
    // The storage step's finish callback takes no result; it always ends in a silent refresh.
    runDetailsFlow([&] { return std::make_shared<KSUSBNodeDetailsViewCoordinator>(viewPresenter, usbNode); },
                   [] { return KSDLRefresh::Silent; });
}

void KSDLLandingViewCoordinator::runDeviceDetailsFlowForListItem(const std::shared_ptr<KSDeviceListItem>& item) {
    if (!item) return;
    runDetailsFlow([&] { return std::make_shared<KSDLDeviceDetailsViewCoordinator>(viewPresenter, services, item); },
                   // 1 connection lost; 0 back. An item of no known kind ends inside start, with 0.
                   [](std::int64_t result) { return refreshForResult(result, {1}); });
}

}  // namespace kestrune
