/*
 * Runs the details step of one topology node. start builds the container and its content, presents
 * it, and makes this coordinator the delegate of its own topology observer. Each update finds the
 * node again, switches between the node details and the offline-extender content when
 * viewModeForTopologyNode changes, or shows the connection-lost overlay. Polling goes through
 * polling_, which the container's shown state and the offline model's holds drive and which is
 * closed for good on leaving or connection lost. hiding_, finished_ and connectionLostShown_ make
 * leaving one-way, and child steps are added as child coordinators and removed in their own finish
 * callbacks, which hold both sides weakly.
 */
#include "flows/device_list/details/KSDeviceDetailsViewCoordinator.h"

#include "client/KSServicesProvider.h"
#include "flows/booster/status/KSHXLEDBehaviourViewCoordinator.h"
#include "flows/change_icon/KSDLChangeIconViewCoordinator.h"
#include "flows/device_list/details/KSDeviceDetailsScreens.h"
#include "flows/device_list/details/KSDetailsConnectionLost.h"
#include "flows/extender_config/details/KSMZLEDBehaviourViewCoordinator.h"
#include "flows/extender_config/details/KSMZOfflineNodeViewController.h"
#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/rename/KSRenameViewCoordinator.h"
#include "platform/foundation/URL.h"
#include "platform/ui/NavigationController.h"
#include "support/KSAnalytics.h"
#include "support/KSText.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

// Members initialise in declaration order, so topologyObserver reads this->services, already moved
// in, not the moved-from parameter; without services there is no observer and polling_ gets a null
// one.
KSDeviceDetailsViewCoordinator::KSDeviceDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                                               std::shared_ptr<KSTopologyNode> topologyNode,
                                                               std::shared_ptr<KSServicesProvider> services)
    : viewPresenter(std::move(viewPresenter)),
      services(std::move(services)),
      node(std::move(topologyNode)),
      topologyObserver(this->services ? std::make_shared<KSTopologyObserver>(this->services->gatewayConnector())
                                      : nullptr),
      polling_(topologyObserver) {
    // Without a node the mode stays 0, and start later returns before presenting anything.
    viewMode = node ? viewModeForTopologyNode(*node) : 0;
    if (topologyObserver) topologyObserver->setName("KSDeviceDetailsViewCoordinator");
}

KSDeviceDetailsViewCoordinator::~KSDeviceDetailsViewCoordinator() {
    if (topologyObserver) topologyObserver->stop();
}

std::uint64_t KSDeviceDetailsViewCoordinator::viewModeForTopologyNode(const KSTopologyNode& node) {
    // Example: an inactive node of type KSTopologyNodeDeviceTypeMeshel gives 1; the same node
    // while active, or an inactive node of any other type, gives 0.
    return !node.isActive() && node.deviceType() == KSTopologyNodeDeviceTypeMeshel ? 1 : 0;
}

void KSDeviceDetailsViewCoordinator::start() {
    containerViewController = KSDeviceDetailsScreens::deviceDetailsContainerViewController();
    // The container is made before these checks, so a missing node or presenter leaves it built
    // but never shown, with no callbacks wired.
    if (!containerViewController || !node || !viewPresenter) return;
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDeviceDetailsViewCoordinator>();
    containerViewController->onSwipeToBackDidOccur = [weakSelf] {
        // A swipe back finishes directly, without the hide that Back goes through in
        // hideAndFinish.
        if (auto self = weakSelf.lock()) self->finish(KSDeviceDetailsResultClosed);
    };
    containerViewController->onBackDidPress = [weakSelf] {
        if (auto self = weakSelf.lock()) self->hideAndFinish(KSDeviceDetailsResultClosed);
    };
    // The first poll comes one period after the details appear (the node given at start shows until then).
    containerViewController->onShownDidChange = [weakSelf](bool shown) {
        if (auto self = weakSelf.lock()) self->polling_.setShown(shown);
    };
    if (topologyObserver)
        topologyObserver->setDelegate(std::static_pointer_cast<KSDeviceDetailsViewCoordinator>(shared_from_this()));
    updateTitle(node->name());
    // Content is built before presenting, so the container shows the node's table or the offline
    // screen from its first appearance.
    buildContent();
    viewPresenter->showViewController(containerViewController);
}

void KSDeviceDetailsViewCoordinator::hideAndFinish(std::uint64_t result) {
    // A second Back, or an unpair answer after Back, returns here and leaves the first hide in
    // charge.
    if (finished_ || hiding_) return;
    hiding_ = true;
    polling_.close();  // nothing may answer during the hide
    // Without a presenter there is nothing to hide, so the step ends at once.
    if (!viewPresenter) return finish(result);
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDeviceDetailsViewCoordinator>();
    // The details go with what this launch put over them since (a rename step when the unpair answers).
    viewPresenter->hideViewController(containerViewController, true, [weakSelf, result] {
        // If the coordinator is released before the hide completes, finishFlow is never called.
        if (auto self = weakSelf.lock()) self->finish(result);
    });
}

void KSDeviceDetailsViewCoordinator::finish(std::uint64_t result) {
    // Swipe back, the hide completion and the overlay's action can all reach finish; only the
    // first call reports a result.
    if (finished_) return;
    finished_ = true;
    polling_.close();
    if (finishFlow) {
        // The callback runs on a copy, so it may reset or replace finishFlow while it runs without
        // destroying the function being executed.
        auto callback = finishFlow;
        callback(result);
    }
}

void KSDeviceDetailsViewCoordinator::updateTitle(const std::optional<std::string>& name) {
    if (containerViewController) containerViewController->setTitle(name);
}

void KSDeviceDetailsViewCoordinator::buildContent() {
    // Mode 1 also needs a node; without one this falls through to the node-details branch, which
    // returns at its own node check.
    if (viewMode == 1 && node) {
        // An inactive extender: the offline-extender screen.
        auto offline = KSMZViewControllersFactory::offlineTopologyNodeDetailsViewController();
        if (!offline) return;
        auto model = std::make_shared<KSMZOfflineNodeViewModel>(node, services);
        model->delegate = std::static_pointer_cast<KSDeviceDetailsViewCoordinator>(shared_from_this());
        offline->setViewModel(model);
        // The offline screen has no node-details model, so activeNodeViewModel is cleared and
        // later updates with an unchanged mode have nothing to update.
        activeNodeViewModel.reset();
        // The previous content, if any, is removed before the new screen is added, so a mode
        // switch replaces the content rather than stacking it.
        ks_removeFromParent(currentContentViewController.lock());
        ks_addChildViewController(containerViewController, offline);
        currentContentViewController = offline;
        return;
    }
    auto screen = KSDeviceDetailsScreens::deviceDetailsViewController();
    if (!screen || !node) return;
    // Built from the current node, which the update handler assigns before calling buildContent.
    auto model = KSTopologyNodeDetailsViewModel::make(*node, services, kAnalyticsState);
    model->delegate = std::static_pointer_cast<KSDeviceDetailsViewCoordinator>(shared_from_this());
    screen->viewModel = model;
    // Held weakly: the screen owns the model through viewModel, so this reference empties when the
    // screen goes.
    activeNodeViewModel = model;
    ks_removeFromParent(currentContentViewController.lock());
    ks_addChildViewController(containerViewController, screen);
    currentContentViewController = screen;
}

void KSDeviceDetailsViewCoordinator::topologyObserverDidUpdateWithTopologyOverview(
    const std::shared_ptr<KSTopologyOverview>& overview) {
    // Updates are dropped after the overlay, during the hide, after finish, or without a node.
    if (connectionLostShown_ || hiding_ || finished_ || !overview || !node) return;
    // A node keyed "HGW" is taken from overview->harbex(); every other node is looked up by its
    // key.
    std::shared_ptr<KSTopologyNode> found = node->key() == std::optional<std::string>("HGW")
                                                ? overview->harbex()
                                                : overview->findTopologyNodeByKey(node->key(), KSTopologyNodeKeyTypeNodeKey);
    // A node missing from the update is handled like an observer error.
    if (!found) return showConnectionLost();
    const auto mode = viewModeForTopologyNode(*found);
    // node is replaced before buildContent, so rebuilt content uses the fresh node.
    node = found;
    // Example: an extender that goes inactive changes mode from 0 to 1 and gets the offline
    // screen; while the mode stays the same, the existing table model is updated in place.
    if (mode != viewMode) {
        viewMode = mode;
        buildContent();
    } else if (auto model = activeNodeViewModel.lock()) {
        model->updateTopologyNode(*found);
    }
    updateTitle(found->name());
}

void KSDeviceDetailsViewCoordinator::topologyObserverDidReceiveError(KSUILayerError) { showConnectionLost(); }

void KSDeviceDetailsViewCoordinator::showConnectionLost() {
    // The overlay appears at most once, and never while hiding, after finish, or without a
    // container.
    if (connectionLostShown_ || hiding_ || finished_ || !containerViewController) return;
    connectionLostShown_ = true;
    // One overlay, and no polling after it: the flow ends on its only action.
    polling_.close();
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDeviceDetailsViewCoordinator>();
    KSDetailsConnectionLost::show(*this, containerViewController, viewPresenter, [weakSelf] {
        // The overlay's action ends the step with KSDeviceDetailsResultConnectionLost (1).
        if (auto self = weakSelf.lock()) self->finish(KSDeviceDetailsResultConnectionLost);
    });
}

void KSDeviceDetailsViewCoordinator::showRenameWithCurrentName(const std::string& currentName,
                                                               const std::string& deviceKey,
                                                               NameCompletion completion) {
    auto configurator = KSRenameViewConfigurator::configuratorForDeviceListFlowWithNodeKey(deviceKey, currentName);
    auto rename = std::make_shared<KSRenameViewCoordinator>(viewPresenter, services, configurator);
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDeviceDetailsViewCoordinator>();
    std::weak_ptr<KSRenameViewCoordinator> weakChild = rename;
    // Both sides are weak: if either coordinator is gone, the result is dropped and completion is
    // not called.
    rename->finishFlow = [weakSelf, weakChild, completion](std::optional<std::string> name) {
        auto self = weakSelf.lock();
        auto child = weakChild.lock();
        if (!self || !child) return;
        self->removeChildCoordinator(child);
        // The title changes only when ks_isNotEmpty accepts the new name; completion gets the name
        // either way.
        if (ks_isNotEmpty(name)) self->updateTitle(name);
        if (completion) completion(name);
    };
    addChildCoordinator(rename);
    rename->start();
}

void KSDeviceDetailsViewCoordinator::showChangeTypeWithCurrentType(const std::string& currentType,
                                                                   const std::string& deviceKey,
                                                                   NameCompletion completion) {
    auto icon = std::make_shared<KSDLChangeIconViewCoordinator>(viewPresenter, deviceKey, currentType, services);
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDeviceDetailsViewCoordinator>();
    std::weak_ptr<KSDLChangeIconViewCoordinator> weakChild = icon;
    icon->finishFlow = [weakSelf, weakChild, completion](std::optional<std::string> type) {
        auto self = weakSelf.lock();
        auto child = weakChild.lock();
        if (!self || !child) return;
        self->removeChildCoordinator(child);
        // Unlike rename, the chosen type leaves the title alone.
        if (completion) completion(type);
    };
    addChildCoordinator(icon);
    icon->start();
}

void KSDeviceDetailsViewCoordinator::showMZLedBehaviour() {
    auto led = std::make_shared<KSMZLEDBehaviourViewCoordinator>(viewPresenter, services);
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDeviceDetailsViewCoordinator>();
    std::weak_ptr<KSMZLEDBehaviourViewCoordinator> weakChild = led;
    // The result value is ignored; finishing only detaches the child.
    led->finishFlow = [weakSelf, weakChild](std::uint64_t) {
        auto self = weakSelf.lock();
        auto child = weakChild.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
    addChildCoordinator(led);
    led->start();
}

// --- the offline content ---

void KSDeviceDetailsViewCoordinator::offlineNodeDetailsStopTopologyUpdates() { polling_.hold(); }

void KSDeviceDetailsViewCoordinator::offlineNodeDetailsStartTopologyUpdates() { polling_.release(); }

void KSDeviceDetailsViewCoordinator::offlineNodeDetailsUnpairConfirmationWithCompletion(
    std::function<void(bool)> completion) {
    // Without a container there is nothing to present on, and completion is never called.
    if (!containerViewController) return;
    auto text = [](const char* key) { return KSCommonViewControllersFactory::localizedString(key); };
    auto top = std::make_shared<KSRoundCornersButtonDescriptor>(text("deviceDetailsUnpairConfirm"), KSButtonStylePrimary,
                                                               "ConfirmUnpairMeshel");
    auto bottom = std::make_shared<KSRoundCornersButtonDescriptor>(text("txtCancel"), KSButtonStyleSecondary, "Cancel");
    // The confirmation is modal over the details container, not pushed on this step's presenter.
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    auto confirmation = std::make_shared<KSConfirmationViewCoordinator>(
        presenter, text("deviceDetailsUnpairQuestion"), top, bottom, std::string());
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDeviceDetailsViewCoordinator>();
    confirmation->answerSentWhenTheFlowEnds = true;  // a confirmed unpair is sent, whatever ends the flow next
    std::weak_ptr<KSConfirmationViewCoordinator> weakChild = confirmation;
    // top is captured so the answer is true only when the pressed button is the confirm
    // descriptor; Cancel gives false.
    confirmation->finishFlow = [weakSelf, weakChild, top, completion](const KSButtonDescriptor& pressed) {
        auto self = weakSelf.lock();
        auto child = weakChild.lock();
        if (!self || !child) return;
        self->removeChildCoordinator(child);
        if (completion) completion(pressed == top);
    };
    addChildCoordinator(confirmation);
    confirmation->start();
}

void KSDeviceDetailsViewCoordinator::offlineNodeDetailsIsUnpaired() {
    // With the connection-lost overlay up, its OK ends the step.
    if (connectionLostShown_) return;
    // Ends with KSDeviceDetailsResultUnpaired (2) after the hide; if a hide has already started,
    // this call does nothing.
    hideAndFinish(KSDeviceDetailsResultUnpaired);
}

void KSDeviceDetailsViewCoordinator::showHelp(const std::string& address) {
    // Any address that KSSafariCoordinator::isWebAddress rejects is ignored, and no child step
    // starts.
    if (!KSSafariCoordinator::isWebAddress(address) || !containerViewController) return;
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    auto safari = std::make_shared<KSSafariCoordinator>(address, presenter);
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDeviceDetailsViewCoordinator>();
    std::weak_ptr<KSSafariCoordinator> weakChild = safari;
    safari->finishFlow = [weakSelf, weakChild] {
        auto self = weakSelf.lock();
        auto child = weakChild.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
    addChildCoordinator(safari);
    safari->start();
}

void KSDeviceDetailsViewCoordinator::showHXLedBehaviour() {
    // Pushed on this step's presenter with the same text as kLedBehaviourState.
    auto led = std::make_shared<KSHXLEDBehaviourViewCoordinator>(viewPresenter, "DeviceList/DeviceDetails/LedBehaviour");
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakSelf = weakFromThisAs<KSDeviceDetailsViewCoordinator>();
    std::weak_ptr<KSHXLEDBehaviourViewCoordinator> weakChild = led;
    led->finishFlow = [weakSelf, weakChild] {
        auto self = weakSelf.lock();
        auto child = weakChild.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
    addChildCoordinator(led);
    led->start();
}

}  // namespace kestrune
