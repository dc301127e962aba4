/*
 * Runs the details flow of one extender. start builds a swipe-to-back container around the details
 * container screen and its polling model. The container then asks for content by mode and gets
 * either the offline screen or the details table, each with this coordinator as its delegate.
 * Content requests for rename, placement tips, unpair confirmation and holding or releasing
 * polling come back here; each child coordinator is added before it starts and removed from its
 * own finishFlow. Back, unpaired and the error's OK go through hideAndFinish, a completed swipe
 * goes straight to finish, and finished_ with hiding_ keep finishFlow to one call.
 */
#include "flows/extender_config/details/KSMZTopologyNodeDetailsCoordinator.h"

#include "flows/extender_config/details/KSMZOfflineNodeViewController.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewController.h"
#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/wizard/KSConnectionQualityTipsCoordinator.h"
#include "flows/rename/KSRenameViewCoordinator.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSConfirmationViewController.h"
#include "ui/KSViewControllerExtensions.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {
namespace {

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

}  // namespace

void KSMZTopologyNodeDetailsCoordinator::start() {
    // The container, the models and the children are owned by this coordinator, so their callbacks
    // capture a weak pointer and do nothing once it is gone.
    auto weak = weakFromThisAs<KSMZTopologyNodeDetailsCoordinator>();
    containerViewController = std::make_shared<KSSwipeToBackViewController>();
    containerViewController->setDebugName("KSMZTopologyNodeDetailsContainer");
    // A completed swipe ends the flow with Back without starting a hide; finish still closes
    // polling on this path.
    containerViewController->onSwipeToBackDidOccur = [weak] {
        if (auto self = weak.lock()) self->finish(KSMZTopologyNodeDetailsResultBack);
    };
    auto screen = KSMZViewControllersFactory::nodeDetailsContainerViewController();
    // Without the container screen nothing is shown and containerViewModel stays null, so the
    // later hold, release and close calls guarded on it do nothing.
    if (!screen) return;
    auto self = std::static_pointer_cast<KSMZTopologyNodeDetailsCoordinator>(shared_from_this());
    // The delegate is set first because the container calls
    // topologyNodeDetailsContainerGetContentForMode for its content.
    screen->delegate = self;
    containerViewModel = KSMZTopologyNodeDetailsContainerViewModel::make(node, services);
    containerViewModel->onNodeError = [weak] {
        if (auto self = weak.lock()) self->topologyNodeDetailsShowError();
    };
    // Newer copies of the node from polling reach only the details table's model, and only after
    // online content has been made; the offline model keeps the node it was built with.
    containerViewModel->onNodeUpdated = [weak](const std::shared_ptr<KSTopologyNode>& updated) {
        auto self = weak.lock();
        if (self && self->topologyNodeDetailsViewModel) self->topologyNodeDetailsViewModel->updateNode(updated);
    };
    screen->viewModel = containerViewModel;
    containerScreen_ = screen;
    ks_addChildViewController(containerViewController, screen, true);
    if (viewPresenter) viewPresenter->showViewController(containerViewController);
}

void KSMZTopologyNodeDetailsCoordinator::finish(std::uint64_t result) {
    if (finished_) return;
    finished_ = true;
    // The strong reference keeps the coordinator alive to the end of this call even if finishFlow
    // makes the parent drop it; the copied callback stays valid even if finishFlow is reassigned
    // while it runs.
    auto self = shared_from_this();
    if (containerViewModel) containerViewModel->closeTopologyUpdates();
    if (finishFlow) {
        auto callback = finishFlow;
        callback(result, updatedNodeNameOrNil);
    }
}

void KSMZTopologyNodeDetailsCoordinator::hideAndFinish(std::uint64_t result) {
    // Once: a late answer (an unpair answered after Back) neither hides another screen nor ends the flow again.
    if (finished_ || hiding_) return;
    hiding_ = true;
    if (containerViewModel) containerViewModel->closeTopologyUpdates();  // nothing may answer during the hide
    // With no presenter there is nothing to hide, so the flow ends at once with the same result.
    if (!viewPresenter) return finish(result);
    auto weak = weakFromThisAs<KSMZTopologyNodeDetailsCoordinator>();
    // The details go with what this launch put over them since (a rename step when the unpair answers).
    viewPresenter->hideViewController(containerViewController, true, [weak, result] {
        if (auto self = weak.lock()) self->finish(result);
    });
}

// --- container ---

void KSMZTopologyNodeDetailsCoordinator::wizardNavigationBackDidPress() { hideAndFinish(KSMZTopologyNodeDetailsResultBack); }

// Each call builds a fresh screen and model from the node this coordinator was created with. Mode
// 2 gives the offline screen, and mode 1 gives the details table, whose model is kept so polled
// updates reach it. Any other mode, or a factory that returns nothing, gives no content.
std::shared_ptr<platform::ViewController> KSMZTopologyNodeDetailsCoordinator::topologyNodeDetailsContainerGetContentForMode(
    std::uint64_t mode) {
    auto self = std::static_pointer_cast<KSMZTopologyNodeDetailsCoordinator>(shared_from_this());
    switch (mode) {
        case KSMZTopologyNodeDetailsContainerModeOffline: {
            auto screen = KSMZViewControllersFactory::offlineTopologyNodeDetailsViewController();
            if (!screen) return nullptr;
            auto model = std::make_shared<KSMZOfflineNodeViewModel>(node, services);
            model->delegate = self;
            screen->setViewModel(model);
            return screen;
        }
        case KSMZTopologyNodeDetailsContainerModeOnline: {
            auto screen = KSMZViewControllersFactory::topologyNodeDetailsViewController();
            if (!screen) return nullptr;
            auto model = std::make_shared<KSMZTopologyNodeDetailsViewModel>(node, services);
            model->delegate = self;
            topologyNodeDetailsViewModel = model;
            screen->viewModel = model;
            return screen;
        }
        default: return nullptr;
    }
}

// --- details table ---

void KSMZTopologyNodeDetailsCoordinator::topologyNodeDetailsShowPlacementTipsDidPress() {
    // The tips flow shares this flow's presenter. Its finishFlow holds the child weakly, so the
    // closure stored in the child does not keep the child alive.
    auto tips = std::make_shared<KSConnectionQualityTipsCoordinator>(viewPresenter);
    auto weak = weakFromThisAs<KSMZTopologyNodeDetailsCoordinator>();
    std::weak_ptr<KSConnectionQualityTipsCoordinator> weakChild = tips;
    tips->finishFlow = [weak, weakChild] {
        auto self = weak.lock();
        auto child = weakChild.lock();
        if (self && child) self->removeChildCoordinator(child);
    };
    addChildCoordinator(tips);
    tips->start();
}

void KSMZTopologyNodeDetailsCoordinator::topologyNodeDetailsRenameDidPressWithCurrentName(
    const std::string& currentName, std::function<void(std::optional<std::string>)> completionHandler) {
    // An extender without a key is passed to the rename configurator as an empty key.
    auto configurator =
        KSRenameViewConfigurator::configuratorForMeshelNodeDetailsFlowWithNodeKey(node ? node->key().value_or("") : "",
                                                                                   currentName);
    auto rename = std::make_shared<KSRenameViewCoordinator>(viewPresenter, services, configurator);
    auto weak = weakFromThisAs<KSMZTopologyNodeDetailsCoordinator>();
    std::weak_ptr<KSRenameViewCoordinator> weakChild = rename;
    // The child is removed before the details model hears the outcome: a new name, or nullopt when
    // renaming ends without one.
    rename->finishFlow = [weak, weakChild, completionHandler](std::optional<std::string> name) {
        auto self = weak.lock();
        auto child = weakChild.lock();
        if (!self || !child) return;
        self->removeChildCoordinator(child);
        if (completionHandler) completionHandler(name);
    };
    addChildCoordinator(rename);
    rename->start();
}

void KSMZTopologyNodeDetailsCoordinator::topologyNodeDetailsDidRenameToName(const std::string& name) {
    // The latest name recorded here is what finish passes to finishFlow; nullopt means no rename
    // happened in this flow.
    updatedNodeNameOrNil = name;
}

void KSMZTopologyNodeDetailsCoordinator::topologyNodeUnpairConfirmationWithCompletion(std::function<void(bool)> completion) {
    runUnpairConfirmationFlowWithAnalyticsState(kUnpairState, std::move(completion));
}

// Holds are counted by the polling gate, so each hold asked for here needs its own matching
// release.
void KSMZTopologyNodeDetailsCoordinator::topologyNodeDetailsStopTopologyUpdates() {
    if (containerViewModel) containerViewModel->holdTopologyUpdates();
}

void KSMZTopologyNodeDetailsCoordinator::topologyNodeDetailsStartTopologyUpdates() {
    if (containerViewModel) containerViewModel->releaseTopologyUpdates();
}

void KSMZTopologyNodeDetailsCoordinator::topologyNodeIsUnpaired() { hideAndFinish(KSMZTopologyNodeDetailsResultUnpaired); }

std::shared_ptr<KSErrorScreenDescriptor> KSMZTopologyNodeDetailsCoordinator::errorDescriptor() {
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle(text("mzTopologyNodeDetailsErrorTitle"),
                                                                   text("mzTopologyNodeDetailsErrorDetails"));
    auto weak = weakFromThisAs<KSMZTopologyNodeDetailsCoordinator>();
    // OK reports its action under the connection-lost state, then hides the details and ends the
    // flow with ConnectionLost.
    auto ok = KSErrorScreenAction::actionWithTitle(text("txtOk"), KSContentActionTypePrimary, [weak] {
        auto self = weak.lock();
        if (!self) return;
        KSAnalytics::sharedInstance()->reportAction(std::string("OK"), std::string(kConnectionLostState));
        self->hideAndFinish(KSMZTopologyNodeDetailsResultConnectionLost);
    });
    // The overlay is hidden before the handler runs, so the hide of the container starts with no
    // overlay left over it.
    ok->hidingPolicy = KSErrorScreenActionHidingPolicyHideBeforeHandler;
    descriptor->addAction(ok);
    return descriptor;
}

void KSMZTopologyNodeDetailsCoordinator::topologyNodeDetailsShowError() {
    // One overlay: its only button ends the flow.
    if (errorShown_ || finished_ || hiding_ || !containerViewController) return;
    errorShown_ = true;
    // The overlay is a child of this coordinator and is shown over the container.
    KSOverlayErrorCoordinator::runAsChild(*this, errorDescriptor(), containerViewController,
                                          std::string(kConnectionLostState));
}

void KSMZTopologyNodeDetailsCoordinator::runUnpairConfirmationFlowWithAnalyticsState(const std::string& analyticsState,
                                                                                     std::function<void(bool)> completion) {
    auto top = std::make_shared<KSRoundCornersButtonDescriptor>(text("deviceDetailsUnpairConfirm"), KSButtonStylePrimary,
                                                               "ConfirmUnpairMeshel");
    auto bottom = std::make_shared<KSRoundCornersButtonDescriptor>(text("txtCancel"), KSButtonStyleSecondary, "Cancel");
    // The question is presented modally over the container, with the analytics state of the screen
    // that asked.
    auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(containerViewController);
    auto confirmation = std::make_shared<KSConfirmationViewCoordinator>(
        presenter, text("deviceDetailsUnpairQuestion"), top, bottom, analyticsState);
    auto weak = weakFromThisAs<KSMZTopologyNodeDetailsCoordinator>();
    confirmation->answerSentWhenTheFlowEnds = true;  // a confirmed unpair is sent, whatever ends the flow next
    std::weak_ptr<KSConfirmationViewCoordinator> weakChild = confirmation;
    // The top button is captured so that the answer can be told apart: completion gets true only
    // when the confirm button was pressed, and false for Cancel or any other button.
    confirmation->finishFlow = [weak, weakChild, top, completion](const KSButtonDescriptor& pressed) {
        auto self = weak.lock();
        auto child = weakChild.lock();
        if (!self || !child) return;
        self->removeChildCoordinator(child);
        if (completion) completion(pressed == top);
    };
    addChildCoordinator(confirmation);
    confirmation->start();
}

// --- offline screen ---

void KSMZTopologyNodeDetailsCoordinator::offlineNodeDetailsIsUnpaired() { hideAndFinish(KSMZTopologyNodeDetailsResultUnpaired); }

void KSMZTopologyNodeDetailsCoordinator::offlineNodeDetailsUnpairConfirmationWithCompletion(
    std::function<void(bool)> completion) {
    runUnpairConfirmationFlowWithAnalyticsState(kOfflineUnpairState, std::move(completion));
}

// The offline screen shares the details table's counted hold and release on the same polling gate.
void KSMZTopologyNodeDetailsCoordinator::offlineNodeDetailsStopTopologyUpdates() { topologyNodeDetailsStopTopologyUpdates(); }

void KSMZTopologyNodeDetailsCoordinator::offlineNodeDetailsStartTopologyUpdates() {
    topologyNodeDetailsStartTopologyUpdates();
}

}  // namespace kestrune
