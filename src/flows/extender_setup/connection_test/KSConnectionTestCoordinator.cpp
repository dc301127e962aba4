#include "flows/extender_setup/connection_test/KSConnectionTestCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSSystem.h"

namespace kestrune {

namespace {
std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

KSConnectionTestCoordinator::~KSConnectionTestCoordinator() {
    if (connectionTestViewController) connectionTestViewController->stopConnectionTest();
}

void KSConnectionTestCoordinator::start() {
    auto viewModel = std::make_shared<KSConnectionTestViewModel>(services);
    auto weak = weakSelf();
    containerViewController = KSSwipableContainerViewController::makeSwipableContainerViewController();
    containerViewController->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish(KSMZWizardStepResultBack);
    };
    connectionTestViewController = KSMZViewControllersFactory::connectionTestViewController();
    if (!connectionTestViewController) return;
    connectionTestViewController->delegate = std::static_pointer_cast<KSConnectionTestCoordinator>(shared_from_this());
    connectionTestViewController->viewModel = viewModel;
    containerViewController->embedContentViewController(connectionTestViewController);
    viewPresenter->showViewController(containerViewController);
}

void KSConnectionTestCoordinator::finish(std::uint64_t result) {
    if (finished_) return;
    finished_ = true;
    if (connectionTestViewController) connectionTestViewController->stopConnectionTest();
    if (finishFlow) {
        auto keepAlive = shared_from_this();
        auto callback = finishFlow;
        callback(result);
    }
}

void KSConnectionTestCoordinator::wizardNavigationBackDidPress() {
    viewPresenter->hideViewController();
    finish(KSMZWizardStepResultBack);
}

void KSConnectionTestCoordinator::wizardNavigationCancelDidPress() {
    auto weak = weakSelf();
    KSConfirmationViewCoordinator::confirmationWithPresenterViewController(
        connectionTestViewController, shared_from_this(), kCancelInstallationAnalyticsState, [weak] {
            if (auto self = weak.lock()) self->finish(KSMZWizardStepResultCloseWizard);
        });
}

void KSConnectionTestCoordinator::connectionTestStateChangedTo(std::uint64_t state) {
    if (containerViewController) containerViewController->refreshContentActions();
    if (state == KSConnectionTestStateNoResult) runFlowForConnectionTestError();
}

void KSConnectionTestCoordinator::connectionTestNextDidPress() {}

std::shared_ptr<KSErrorScreenDescriptor> KSConnectionTestCoordinator::errorDescriptor() {
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle(text("txtNetworkRequestErrorTitle"),
                                                                   text("txtNetworkRequestErrorDetails"));
    std::weak_ptr<KSConnectionTestViewController> weakScreen = connectionTestViewController;
    auto retry = KSErrorScreenAction::actionWithTitle(text("txtNetworkRequestErrorBtnTryAgain"), KSContentActionTypePrimary,
                                                      [weakScreen] {
                                                          KSAnalytics::sharedInstance()->reportAction("Retry", kErrorAnalyticsState);
                                                          if (auto screen = weakScreen.lock()) screen->startConnectionTest();
                                                      });
    auto settings = KSErrorScreenAction::actionWithTitle(text("txtNetworkRequestErrorBtnOpenSettings"),
                                                         KSContentActionTypePrimary, [] {
                                                             KSAnalytics::sharedInstance()->reportAction(
                                                                 "OpenSystemSettings", kErrorAnalyticsState);
                                                             KSSystem::openSystemSettings();
                                                         });
    settings->hidingPolicy = KSErrorScreenActionHidingPolicyKeepShown;
    // Cancel only closes the overlay: the result stays, with Restart test and Next.
    auto cancel = KSErrorScreenAction::actionWithTitle(text("txtCancel"), KSContentActionTypeSecondary, [] {
        KSAnalytics::sharedInstance()->reportAction("Cancel", kErrorAnalyticsState);
    });
    descriptor->addActions({retry, settings, cancel});
    return descriptor;
}

void KSConnectionTestCoordinator::runFlowForConnectionTestError() {
    if (!containerViewController) return;
    KSOverlayErrorCoordinator::runAsChild(*this, errorDescriptor(), containerViewController, kErrorAnalyticsState);
}

}  // namespace kestrune
