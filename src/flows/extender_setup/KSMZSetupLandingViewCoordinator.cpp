#include "flows/extender_setup/KSMZSetupLandingViewCoordinator.h"

#include "flows/extender_config/details/KSMZTopologyNodeDetailsCoordinator.h"

#include "flows/device_list/details/KSDeviceDetailsViewCoordinator.h"
#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSMZRequiredItemsTipsCoordinator.h"
#include "gateway/KSBind.h"
#include "support/KSLogger.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSInformationViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSSystem.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

void KSMZSetupLandingViewCoordinator::start() {
    auto weak = weakFromThisAs<KSMZSetupLandingViewCoordinator>();
    swipeToBackHost_ = std::make_shared<KSSwipeToBackViewController>();
    swipeToBackHost_->setDebugName("KSMZSetupLandingSwipeToBackHost");
    swipeToBackHost_->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish();
    };
    landingScreenContainerViewController_ = KSMZViewControllersFactory::landingScreenContainerViewController();
    if (!landingScreenContainerViewController_) return;
    auto model = KSMZSetupLandingViewModel::make(services);
    model->shouldPreventTopologyRefresh = [weak] {
        auto self = weak.lock();
        return self ? self->preventTopologyRefresh_ : false;
    };
    landingScreenContainerViewController_->delegate = self();
    landingScreenContainerViewController_->viewModel = model;
    ks_addChildViewController(swipeToBackHost_, landingScreenContainerViewController_, true);
    if (viewPresenter) viewPresenter->showViewController(swipeToBackHost_);
}

void KSMZSetupLandingViewCoordinator::finish() {
    // The caller's teardown may drop this coordinator: keep it until the call has returned.
    auto keep = self();
    if (finishFlow) {
        auto finish = finishFlow;
        finish(0);
    }
}

void KSMZSetupLandingViewCoordinator::wizardNavigationBackDidPress() {
    if (!viewPresenter) return;
    auto keep = self();
    viewPresenter->hideViewControllerAnimated(true, [keep] { keep->finish(); });
}

// --- child screens ---

std::shared_ptr<platform::ViewController> KSMZSetupLandingViewCoordinator::mzSetupGetChildViewControllerForState(
    std::uint64_t state) {
    topologyNodesViewController_ = nullptr;
    switch (state) {
        case KSMZSetupLandingStateLoading:
            return KSCommonViewControllersFactory::activityViewController();
        case KSMZSetupLandingStateNodes: {
            auto list = KSMZViewControllersFactory::topologyNodesViewController();
            auto landingModel = landingViewModel();
            if (!list || !landingModel) return nullptr;
            auto model = KSMZTopologyNodesViewModel::make(landingModel->nodes(), services);
            model->delegate = self();
            list->viewModel = model;
            topologyNodesViewController_ = list;
            return list;
        }
        case KSMZSetupLandingStateNoMeshel: {
            // The plain container: the landing's own swipe-to-back host keeps the back swipe.
            auto container = KSCommonViewControllersFactory::containerViewController();
            auto intro = KSMZViewControllersFactory::meshelSetupViewController();
            if (!container || !intro) return nullptr;
            intro->delegate = self();
            container->embedContentViewController(intro);
            return container;
        }
        case KSMZSetupLandingStateNotConnectedToWLAN:
            return errorViewControllerForWLANError(true);
        case KSMZSetupLandingStateNetworkError:
            return errorViewControllerForWLANError(false);
        default:
            return nullptr;
    }
}

std::shared_ptr<KSMZSetupLandingErrorViewController> KSMZSetupLandingViewCoordinator::errorViewControllerForWLANError(
    bool notConnectedToWLAN) {
    auto screen = KSMZViewControllersFactory::landingScreenErrorViewController();
    if (!screen) return nullptr;
    screen->delegate = self();
    screen->setErrorTitle(KSCommonViewControllersFactory::localizedString(
        notConnectedToWLAN ? "txtLblNotConnectedToWLAN" : "txtNetworkRequestErrorTitle"));
    screen->setErrorDetails(KSCommonViewControllersFactory::localizedString(
        notConnectedToWLAN ? "txtNotConnectedToWLAN" : "txtNetworkRequestErrorDetails"));
    return screen;
}

// --- the error screen ---

void KSMZSetupLandingViewCoordinator::mzSetupLandingErrorTryAgainDidPress() {
    if (auto model = landingViewModel()) model->requestTopologyWithLongDelay(false);
}

void KSMZSetupLandingViewCoordinator::mzSetupLandingErrorOpenSettingsDidPress() { KSSystem::openSystemSettings(); }

// --- Add and Discover ---

void KSMZSetupLandingViewCoordinator::meshelSetupViewControllerAddDidPress() { checkRemoteTunnelThenRunSetupFlow(); }

void KSMZSetupLandingViewCoordinator::mzTopologyNodesAddDidPress() { checkRemoteTunnelThenRunSetupFlow(); }

void KSMZSetupLandingViewCoordinator::checkRemoteTunnelThenRunSetupFlow() {
    auto connector = services ? services->gatewayConnector() : nullptr;
    if (!connector) return;
    using Self = KSMZSetupLandingViewCoordinator;
    connector->checkRemoteTunnelActiveWithCompletion(
        ks_bindWeak(weakFromThisAs<Self>(), [](Self& self, bool remoteTunnelActive) {
            if (remoteTunnelActive) {
                self.runRemoteAccessWarning();
            } else {
                self.runSetupFlow();
            }
        }));
}

void KSMZSetupLandingViewCoordinator::runSetupFlow() {
    auto presenter =
        KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(landingScreenContainerViewController_);
    auto wizard = std::make_shared<KSMZRequiredItemsTipsCoordinator>(presenter, services);
    auto weak = weakFromThisAs<KSMZSetupLandingViewCoordinator>();
    std::weak_ptr<KSMZRequiredItemsTipsCoordinator> weakWizard = wizard;
    // The wizard ends only by closing (CloseWizard): it is only removed; the landing refreshes itself when it
    // shows again.
    wizard->finishFlow = [weak, weakWizard](std::uint64_t) {
        auto self = weak.lock();
        auto wizard = weakWizard.lock();
        if (self && wizard) self->removeChildCoordinator(wizard);
    };
    addChildCoordinator(wizard);
    wizard->start();
}

void KSMZSetupLandingViewCoordinator::runRemoteAccessWarning() {
    auto configurator = std::make_shared<KSConfirmationDialogConfigurator>(
        KSCommonViewControllersFactory::localizedString("remoteAccessMZWarningTitle"),
        KSCommonViewControllersFactory::localizedString("remoteAccessMZWarningText"),
        KSCommonViewControllersFactory::localizedString("txtOk"), std::nullopt,
        std::string(kRemoteWarningAnalyticsState));
    auto presenter =
        KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(landingScreenContainerViewController_);
    auto dialog = std::make_shared<KSConfirmationDialogCoordinator>(presenter, configurator);
    auto weak = weakFromThisAs<KSMZSetupLandingViewCoordinator>();
    std::weak_ptr<KSConfirmationDialogCoordinator> weakDialog = dialog;
    dialog->finishFlow = [weak, weakDialog](bool) {
        auto self = weak.lock();
        auto dialog = weakDialog.lock();
        if (self && dialog) self->removeChildCoordinator(dialog);
    };
    addChildCoordinator(dialog);
    dialog->start();
}

void KSMZSetupLandingViewCoordinator::meshelSetupViewControllerDiscoverDidPress() {
    const std::string address = KSCommonViewControllersFactory::localizedString("learnMoreAboutMeshelURLString");
    if (!platform::URL::fromString(address)) {
        KSLogDebug("Not a web address: %@", address);
        return;
    }
    auto presenter =
        KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(landingScreenContainerViewController_);
    auto browser = std::make_shared<KSSafariCoordinator>(address, presenter);
    auto weak = weakFromThisAs<KSMZSetupLandingViewCoordinator>();
    std::weak_ptr<KSSafariCoordinator> weakBrowser = browser;
    browser->finishFlow = [weak, weakBrowser] {
        auto self = weak.lock();
        auto browser = weakBrowser.lock();
        if (self && browser) self->removeChildCoordinator(browser);
    };
    addChildCoordinator(browser);
    browser->start();
}

// --- the paired-extender list ---

void KSMZSetupLandingViewCoordinator::mzTopologyNodesShowDetailsForNode(
    const std::shared_ptr<KSTopologyNode>& node, std::function<void(std::optional<std::string>)> completion) {
    runTopologyNodeDetailsFlowForNode(node, std::move(completion));
}

void KSMZSetupLandingViewCoordinator::runTopologyNodeDetailsFlowForNode(
    const std::shared_ptr<KSTopologyNode>& node, std::function<void(std::optional<std::string>)> completion) {
    if (!node) return;
    preventTopologyRefresh_ = true;
    auto details = std::make_shared<KSMZTopologyNodeDetailsCoordinator>(viewPresenter, services, node);
    auto weak = weakFromThisAs<KSMZSetupLandingViewCoordinator>();
    std::weak_ptr<KSMZTopologyNodeDetailsCoordinator> weakDetails = details;
    details->finishFlow = [weak, weakDetails, completion](std::uint64_t result, std::optional<std::string> newName) {
        auto self = weak.lock();
        auto details = weakDetails.lock();
        if (!self || !details) return;
        self->removeChildCoordinator(details);
        self->topologyNodeDetailsFlowDidFinish(static_cast<std::int64_t>(result), std::move(newName), completion);
    };
    addChildCoordinator(details);
    details->start();
}

void KSMZSetupLandingViewCoordinator::topologyNodeDetailsFlowDidFinish(
    std::int64_t result, std::optional<std::string> newName,
    const std::function<void(std::optional<std::string>)>& completion) {
    preventTopologyRefresh_ = false;
    switch (result) {
        case 2:  // unpaired
            if (auto model = landingViewModel()) model->requestTopologyWithLongDelay(true);
            break;
        case 1:  // connection lost
            if (auto model = landingViewModel()) model->requestTopologyWithLongDelay(false);
            break;
        case 0:  // back
            if (topologyNodesViewController_ && topologyNodesViewController_->viewModel)
                topologyNodesViewController_->viewModel->startRefreshingOfTopology(false);
            break;
        default:
            break;
    }
    if (completion) completion(std::move(newName));
}

void KSMZSetupLandingViewCoordinator::mzTopologyNodesEmptyListOfNodes() {
    if (auto model = landingViewModel()) model->requestTopologyWithLongDelay(false);
}

void KSMZSetupLandingViewCoordinator::mzTopologyNodesRefreshDidFail(KSUILayerError error) {
    if (auto model = landingViewModel()) model->topologyRefreshDidFail(error);
}

void KSMZSetupLandingViewCoordinator::runNewDeviceDetailsFlowForTopologyNode(
    const std::shared_ptr<KSTopologyNode>& node, std::function<void(std::optional<std::string>)> completion) {
    if (!node) return;
    preventTopologyRefresh_ = true;
    auto details = std::make_shared<KSDeviceDetailsViewCoordinator>(viewPresenter, node, services);
    auto weak = weakFromThisAs<KSMZSetupLandingViewCoordinator>();
    std::weak_ptr<KSDeviceDetailsViewCoordinator> weakDetails = details;
    details->finishFlow = [weak, weakDetails, completion](std::uint64_t result) {
        auto self = weak.lock();
        auto details = weakDetails.lock();
        if (self && details) {
            self->removeChildCoordinator(details);
            self->topologyNodeDetailsFlowDidFinish(static_cast<std::int64_t>(result), std::nullopt, nullptr);
        }
        if (completion) completion(std::nullopt);
    };
    addChildCoordinator(details);
    details->start();
}

}  // namespace kestrune
