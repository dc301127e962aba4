/*
 * Runs a Wi-Fi configuration check on the gateway and leads the user through the issues found,
 * reporting one result through finishFlow. start picks the screen to show over. checkConfiguration
 * puts up an activity overlay and starts the check once the overlay is shown.
 * processConfigurationResult stores the issues in the manager, may set the combined view, removes
 * the overlay and then opens a resolver coordinator for an issue. The resolver's result ends the
 * step, runs the check again after a fix, or moves to the next issue. check_ holds the current
 * check's token, and finished_ lets finish report only once.
 */
#include "flows/extender_config/configuration_check/KSMZConfigurationCheckerCoordinator.h"

#include "client/KSServicesProvider.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationResolverCoordinator.h"
#include "gateway/KSBind.h"
#include "platform/ui/NavigationController.h"
#include "services/KSWLANConfigurationChecker.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSDetailsViewPresenter.h"
#include "ui/KSModalViewPresenter.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSPresentationWait.h"
#include "ui/KSViewPresenterFactory.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSSystem.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

void KSMZConfigurationCheckerCoordinator::start() {
    // A modal presenter gives the screen it presents from, and a push presenter gives its
    // navigation stack's top screen. Any other presenter leaves screen empty, and
    // checkConfiguration then ends the step as Back.
    if (!screen.lock() && viewPresenter) {
        // Told nothing: the screen it starts over.
        if (auto modal = std::dynamic_pointer_cast<KSModalViewPresenter>(viewPresenter)) {
            screen = modal->presentingViewController();
        } else if (auto push = std::dynamic_pointer_cast<KSDetailsViewPresenter>(viewPresenter);
                   push && push->navigationController()) {
            screen = push->navigationController()->topViewController();
        }
    }
    checkConfiguration();
}

// The newest issue screen is preferred while it is still in a window, so a check run after a fix
// puts its overlay over that screen. Otherwise the starting screen is used, which may already be
// gone.
std::shared_ptr<platform::ViewController> KSMZConfigurationCheckerCoordinator::presenter() const {
    if (!viewPresenter) return nullptr;
    auto issue = issueScreen_.lock();
    if (issue && KSPresentationWait::isInWindow(issue)) return issue;
    return screen.lock();
}

// Created on first use. Found issues build up in this one manager across checks, and it is reset
// only when a check finds no issues.
KSMZConfigurationIssuesManager& KSMZConfigurationCheckerCoordinator::manager() {
    if (!configurationIssuesManager) configurationIssuesManager = std::make_shared<KSMZConfigurationIssuesManager>();
    return *configurationIssuesManager;
}

// The first result wins; any later call, such as an error screen's Cancel after the screen was
// gone, is ignored. The callback is copied so it survives if finishFlow is reset while it runs.
void KSMZConfigurationCheckerCoordinator::finish(std::uint64_t result) {
    if (finished_) return;
    finished_ = true;
    KSLogDebug("Configuration check finished with %@", std::to_string(result));
    if (finishFlow) {
        auto callback = finishFlow;
        callback(result);
    }
}

// The presenter is taken out first, so a second dismiss finds none and runs its completion at
// once. The completion runs on both paths.
void KSMZConfigurationCheckerCoordinator::dismissActivity(std::function<void()> completion) {
    auto overlay = activityViewController;
    auto presenter = std::move(activityPresenter_);
    activityPresenter_ = nullptr;
    if (!overlay || !presenter) {  // never shown
        activityViewController = nullptr;
        if (completion) completion();
        return;
    }
    // Gone already with the screen under it, or still waiting for the way: the presenter answers at once.
    auto weakSelf = weakFromThisAs<KSMZConfigurationCheckerCoordinator>();
    presenter->hideViewControllerAnimated(true, [weakSelf, presenter, overlay, completion] {
        auto self = weakSelf.lock();
        if (!self) return;
        // The reference is cleared only if it still is this overlay, so an overlay put up by a
        // newer check in the meantime is kept.
        if (self->activityViewController == overlay) self->activityViewController = nullptr;
        if (completion) completion();
    });
}

// Each call starts a new check and cancels the one before it; calls after the step finished do
// nothing.
void KSMZConfigurationCheckerCoordinator::checkConfiguration() {
    if (finished_) return;
    auto host = presenter();
    auto activity = KSCommonViewControllersFactory::activityViewController();
    // A missing activity screen also ends the step, although the log line names only services or
    // the presenting screen.
    if (!services || !host || !activity) {
        // Nothing to check with, or nowhere to show it: the step ends as a check that did not run.
        KSLogError("Configuration check cannot start: %@", std::string(!services ? "no services" : "no presenting screen"));
        return finish(KSMZConfigurationCheckerResultBack);
    }
    activity->setActivityDescription(KSCommonViewControllersFactory::localizedString("txtActivityCheckConfiguration"));
    activity->setAnalyticsState(std::string(kCheckState));
    if (check_) check_->cancel();
    auto check = std::make_shared<KSCancelToken>();
    check_ = check;
    // Every step of the check is bound to its token: a cancelled check (its overlay's Cancel, a newer check)
    // drops its late answers, and each step runs in the flow the check was started in.
    using Self = KSMZConfigurationCheckerCoordinator;
    auto weakSelf = weakFromThisAs<Self>();
    // currentViewModel is set only once an issue screen has opened, so checks run after a fix show
    // their overlay without a Cancel handler.
    if (!currentViewModel) {  // only the first check of the flow can be cancelled
        activity->setCancelHandler(ks_bindWeak(weakSelf, check, [weakSelf, check](Self& self) {
            check->cancel();  // the check's answer is dropped when it comes
            self.dismissActivity(
                ks_bindWeak(weakSelf, [](Self& self) { self.finish(KSMZConfigurationCheckerResultBack); }));
        }));
    }
    activityViewController = KSOverlayViewController::makeInstanceWithChildViewController(activity);
    // The check itself does not start until the overlay is actually on screen; if the host leaves
    // first, screenGone ends the step instead.
    activityPresenter_ = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(host);
    auto checkWhenShown = ks_bindWeak(weakSelf, check, [weakSelf, check](Self& self) {
        self.services->configurationChecker()->checkForIssuesWithSuccessHandler(
            ks_bindWeak(weakSelf, check, [](Self& self, const KSWLANConfigurationIssues& issues) {
                // The overlay stays up until the result has been taken in, the combined-view call included.
                self.processConfigurationResult(issues);
            }),
            ks_bindWeak(weakSelf, check, [weakSelf](Self& self, KSUILayerError error) {
                // On failure the overlay goes first and the error screen follows, so the error
                // screen is not shown under the overlay.
                self.dismissActivity(
                    ks_bindWeak(weakSelf, [error](Self& self) { self.showErrorScreenForCheckerError(error); }));
            }));
    });
    // The screen under the overlay left for good: nothing is left to show the check on.
    auto screenGone = ks_bindWeak(weakSelf, check, [check](Self& self) {
        check->cancel();
        // There is no overlay left to dismiss, so only the reference is dropped.
        self.activityViewController = nullptr;
        self.finish(KSMZConfigurationCheckerResultBack);
    });
    activityPresenter_->showViewControllerWhenTheWayIsFree(activityViewController, true, checkWhenShown, screenGone);
}

void KSMZConfigurationCheckerCoordinator::processConfigurationResult(const KSWLANConfigurationIssues& issues) {
    auto weakSelf = weakFromThisAs<KSMZConfigurationCheckerCoordinator>();
    // Each continuation first takes the check's overlay away: it stays up while the combined-view call runs,
    // so nothing on the issue screen can be started before the flow knows where it goes.
    // A check cancelled meanwhile (its overlay's Cancel) drops the rest.
    using Next = std::function<void(KSMZConfigurationCheckerCoordinator&)>;
    // The continuation is bound to the token of the check that produced these issues, so a newer
    // check or a cancelled one drops it. A step that has already finished does nothing.
    auto thenWithoutOverlay = [weakSelf, check = check_](Next next) {
        return ks_bindWeak(weakSelf, check, [weakSelf, next](KSMZConfigurationCheckerCoordinator& self) {
            if (self.finished_) return;
            self.dismissActivity(ks_bindWeak(weakSelf, next));
        });
    };
    // No issues: earlier findings are cleared and the step ends as Done once the combined view has
    // been handled.
    if (issues.empty()) {
        manager().reset();
        setCombinedViewIfNeededWithCompletion(thenWithoutOverlay([](KSMZConfigurationCheckerCoordinator& self) {
            self.finish(KSMZConfigurationCheckerResultDone);
        }));
        return;
    }
    manager().addFoundIssues(issues);
    setCombinedViewIfNeededWithCompletion(thenWithoutOverlay([](KSMZConfigurationCheckerCoordinator& self) {
        // If an issue screen is open and an unresolved issue of the same type is still listed,
        // that screen's model is given the new issue instead of a new screen being opened. For
        // example, a fix that leaves a same-typed issue keeps the user on the screen they were on.
        if (self.currentViewModel && self.currentViewModel->configurationIssue()) {
            const auto type = self.currentViewModel->configurationIssue()->type();
            if (auto same = self.manager().unresolvedIssueOfType(type)) {
                self.currentViewModel->setConfigurationIssue(same);  // the open screen stays
                return;
            }
        }
        self.fixNextIssueIfAvailable();
    }));
}

void KSMZConfigurationCheckerCoordinator::setCombinedViewIfNeededWithCompletion(std::function<void()> completion) {
    auto session = services ? services->session() : nullptr;
    // The call is skipped, and the completion runs at once, when there is no session, no pending
    // request, or a merge-configurations issue is listed.
    if (!session || !session->pendingCombineViewRequest() || manager().hasMergeConfigurationsIssue()) {
        if (completion) completion();
        return;
    }
    services->configurationChecker()->setCombinedViewWithCompletionHandler([completion](std::int64_t) {
        if (completion) completion();  // the view's switch is not examined
    });
    // The pending flag is cleared as soon as the call is sent, before its answer arrives, so a
    // check run in between does not send it again.
    session->setPendingCombineViewRequest(false);
}

// When nothing is left to resolve, the step ends as Done.
void KSMZConfigurationCheckerCoordinator::fixNextIssueIfAvailable() {
    auto next = manager().firstIssueToResolve();
    if (!next) return finish(KSMZConfigurationCheckerResultDone);
    runFixingFlowWithConfigurationIssue(next);
}

void KSMZConfigurationCheckerCoordinator::runFixingFlowWithConfigurationIssue(
    const std::shared_ptr<KSWLANConfigurationIssue>& issue) {
    if (finished_ || !services) return;
    KSLogDebug("Resolving %@", issue ? issue->description() : std::string("(null)"));
    // Each run replaces the current model and resolver. The previous resolver stays a child until
    // the new issue screen shows, and is removed then.
    currentViewModel = std::make_shared<KSMZConfigurationResolverViewModel>(issue, services->configurationChecker(),
                                                                            services->session());
    auto resolver = std::make_shared<KSMZConfigurationResolverCoordinator>(currentViewModel, viewPresenter, services);
    auto weakSelf = weakFromThisAs<KSMZConfigurationCheckerCoordinator>();
    std::weak_ptr<KSMZConfigurationResolverCoordinator> weakPrevious = currentResolver_;
    currentResolver_ = resolver;
    resolver->onIssueScreenDidShow = [weakSelf, weakPrevious](const std::shared_ptr<KSMZConfigurationResolverViewController>& screen) {
        auto self = weakSelf.lock();
        if (!self) return;
        // Only the newest issue screen stays on the stack; the older screen's step goes with it.
        self->issueScreen_ = screen && screen->parentViewController() ? screen->parentViewController() : screen;
        ks_removeViewControllersOfType<KSMZConfigurationResolverViewController>(screen ? screen->navigationController()
                                                                                       : nullptr,
                                                                                 screen);
        if (auto previous = weakPrevious.lock()) self->removeChildCoordinator(previous);
    };
    // After FixDone the whole check runs again, and Skipped moves on to the next issue in the
    // manager. Any other result is ignored and leaves the step open.
    resolver->finishFlow = [weakSelf](std::uint64_t result) {
        auto self = weakSelf.lock();
        if (!self) return;
        switch (result) {
            case KSMZConfigurationResolverResultBack: return self->finish(KSMZConfigurationCheckerResultBack);
            case KSMZConfigurationResolverResultCancelConfirmed:
                return self->finish(KSMZConfigurationCheckerResultInstallationCancelled);
            case KSMZConfigurationResolverResultFixDone: return self->checkConfiguration();
            case KSMZConfigurationResolverResultSkipped: return self->fixNextIssueIfAvailable();
            default: return;
        }
    };
    addChildCoordinator(resolver);
    resolver->start();
}

std::shared_ptr<KSErrorScreenDescriptor> KSMZConfigurationCheckerCoordinator::errorDescriptorForUILayerError(KSUILayerError) {
    // One screen for every error: the gateway could not be read.
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle(
        KSCommonViewControllersFactory::localizedString("txtNetworkRequestErrorTitle"),
        KSCommonViewControllersFactory::localizedString("txtNetworkRequestErrorDetails"));
    auto weakSelf = weakFromThisAs<KSMZConfigurationCheckerCoordinator>();
    // The state is copied into a string so every action can capture it by value.
    const std::string state = kErrorState;
    auto retry = KSErrorScreenAction::actionWithTitle(
        KSCommonViewControllersFactory::localizedString("txtNetworkRequestErrorBtnTryAgain"), KSContentActionTypePrimary,
        ks_bindWeak(weakSelf, [state](KSMZConfigurationCheckerCoordinator& self) {
            KSAnalytics::sharedInstance()->reportAction(std::string("Retry"), state);
            self.checkConfiguration();
        }));
    // Retry and Cancel hide the error screen before acting, while Open Settings keeps it shown so
    // the user comes back to the same choice.
    retry->hidingPolicy = KSErrorScreenActionHidingPolicyHideBeforeHandler;
    auto settings = KSErrorScreenAction::actionWithTitle(
        KSCommonViewControllersFactory::localizedString("txtNetworkRequestErrorBtnOpenSettings"),
        KSContentActionTypePrimary, [state] {
            KSAnalytics::sharedInstance()->reportAction(std::string("OpenSystemSettings"), state);
            KSSystem::openSystemSettings();
        });
    settings->hidingPolicy = KSErrorScreenActionHidingPolicyKeepShown;
    auto cancel = KSErrorScreenAction::actionWithTitle(
        KSCommonViewControllersFactory::localizedString("txtCancel"), KSContentActionTypeSecondary,
        ks_bindWeak(weakSelf, [state](KSMZConfigurationCheckerCoordinator& self) {
            KSAnalytics::sharedInstance()->reportAction(std::string("Cancel"), state);
            self.finish(KSMZConfigurationCheckerResultBack);
        }));
    cancel->hidingPolicy = KSErrorScreenActionHidingPolicyHideBeforeHandler;
    descriptor->addActions({retry, settings, cancel});
    return descriptor;
}

// Calls that arrive after the step ended do nothing; otherwise the error screen runs as a child
// over the newest visible screen.
void KSMZConfigurationCheckerCoordinator::showErrorScreenForCheckerError(KSUILayerError error) {
    if (finished_) return;
    KSLogInfo("Configuration check failed: %@", stringFromKSUILayerError(error));
    auto host = presenter();
    if (!host) {
        // Nowhere to show the error: the step ends as its Cancel would.
        return finish(KSMZConfigurationCheckerResultBack);
    }
    KSOverlayErrorCoordinator::runAsChild(*this, errorDescriptorForUILayerError(error), host, std::string(kErrorState));
}

}  // namespace kestrune
