#include "flows/extender_setup/connection_test/KSConnectionTestCoordinator.h"

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSMZPluginTipsCoordinator.h"
#include "gateway/KSBind.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"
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
        if (auto self = weak.lock()) self->leaveStep(KSMZWizardStepResultBack);
    };
    connectionTestViewController = KSMZViewControllersFactory::connectionTestViewController();
    if (!connectionTestViewController) return;
    connectionTestViewController->delegate = std::static_pointer_cast<KSConnectionTestCoordinator>(shared_from_this());
    connectionTestViewController->viewModel = viewModel;
    containerViewController->embedContentViewController(connectionTestViewController);
    viewPresenter->showViewController(containerViewController);
}

void KSConnectionTestCoordinator::leaveStep(std::uint64_t result) {
    if (finished_) return;
    finished_ = true;
    if (connectionTestViewController) connectionTestViewController->stopConnectionTest();
    finish(result);
}

void KSConnectionTestCoordinator::wizardNavigationBackDidPress() {
    viewPresenter->hideViewController();
    leaveStep(KSMZWizardStepResultBack);
}

void KSConnectionTestCoordinator::wizardNavigationCancelDidPress() {
    confirmCancelInstallation(connectionTestViewController);
}

void KSConnectionTestCoordinator::connectionTestStateChangedTo(std::uint64_t state) {
    if (containerViewController) containerViewController->refreshContentActions();
    if (state == KSConnectionTestStateNoResult) runFlowForConnectionTestError();
}

void KSConnectionTestCoordinator::connectionTestNextDidPress() {
    runNextStep(std::make_shared<KSMZPluginTipsCoordinator>(viewPresenter, services));
}

std::shared_ptr<KSErrorScreenDescriptor> KSConnectionTestCoordinator::errorDescriptor() {
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle(text("txtNetworkRequestErrorTitle"),
                                                                   text("txtNetworkRequestErrorDetails"));
    // Each button does nothing once the step is gone or its flow has ended: a Try again whose overlay ends hiding
    // after the flow ended must not measure again, and one that ends hiding after another flow was launched over
    // this one measures for this flow.
    auto weak = weakSelf();
    auto retry = KSErrorScreenAction::actionWithTitle(
        text("txtNetworkRequestErrorBtnTryAgain"), KSContentActionTypePrimary,
        ks_bindWeak(weak, [](KSConnectionTestCoordinator& self) {
            KSAnalytics::sharedInstance()->reportAction("Retry", kErrorAnalyticsState);
            if (self.connectionTestViewController) self.connectionTestViewController->startConnectionTest();
        }));
    auto settings = KSErrorScreenAction::actionWithTitle(
        text("txtNetworkRequestErrorBtnOpenSettings"), KSContentActionTypePrimary,
        ks_bindWeak(weak, [](KSConnectionTestCoordinator&) {
            KSAnalytics::sharedInstance()->reportAction("OpenSystemSettings", kErrorAnalyticsState);
            KSSystem::openSystemSettings();
        }));
    settings->hidingPolicy = KSErrorScreenActionHidingPolicyKeepShown;
    // Cancel only closes the overlay: the result stays, with Restart test and Next.
    auto cancel = KSErrorScreenAction::actionWithTitle(
        text("txtCancel"), KSContentActionTypeSecondary, ks_bindWeak(weak, [](KSConnectionTestCoordinator&) {
            KSAnalytics::sharedInstance()->reportAction("Cancel", kErrorAnalyticsState);
        }));
    descriptor->addActions({retry, settings, cancel});
    return descriptor;
}

void KSConnectionTestCoordinator::runFlowForConnectionTestError() {
    if (!containerViewController) return;
    KSOverlayErrorCoordinator::runAsChild(*this, errorDescriptor(), containerViewController, kErrorAnalyticsState);
}

}  // namespace kestrune
