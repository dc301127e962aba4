#pragma once
// The extender setup wizard's Wi-Fi configuration check: an activity overlay while the gateway's settings are
// read, then one issue screen at a time, a new check after every fix, the combined Wi-Fi view once a merge
// has been made, and one of three results.
//
//   auto check = std::make_shared<KSMZConfigurationCheckerCoordinator>(wizardPresenter, services);
//   check->finishFlow = [weakSelf, weakCheck](std::uint64_t result) { ... KSMZConfigurationCheckerResult ... };
//   addChildCoordinator(check);
//   check->start();
//
// Results: 0 nothing left to resolve (go on to placement), 1 back from an issue screen or the first check or
// its error screen cancelled (back to the connection type; the issue screens are left for the wizard to pop),
// 2 the user stopped the installation.
//
// The check's overlay stays up until its answer has been taken in, the combined-view call included (it may take
// three tries, about 10 s): nothing on the issue screen below can be started before the flow knows where it goes.
//
// A check that cannot run (no services, or no screen to present its overlay or its error on) ends the step at
// once with 1, as a check that was cancelled.
//
// Traps: only the first check of the flow can be cancelled; a cancelled check's late answer is dropped (each
// check is a KSCancelToken, cancelled by its overlay's Cancel and by the next check, and every step after it is
// bound to that token with ks_bindWeak, so it also runs in the flow the check was started in). A failed check
// never ends the flow: its error overlay offers Try again, Open settings and Cancel. A re-check
// that still reports the open screen's issue type keeps that screen (with the new issue); a new issue screen
// replaces the older ones on the navigation stack once it is shown.
#include <cstdint>
#include <functional>
#include <memory>

#include "flows/extender_config/configuration_check/KSMZConfigurationIssuesManager.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewModel.h"
#include "gateway/KSCancelToken.h"
#include "gateway/KSRequestResult.h"
#include "platform/ui/ViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSModalViewPresenter.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;
class KSMZConfigurationResolverCoordinator;

enum KSMZConfigurationCheckerResult : std::uint64_t {
    KSMZConfigurationCheckerResultDone = 0,
    KSMZConfigurationCheckerResultBack = 1,
    KSMZConfigurationCheckerResultInstallationCancelled = 2,
};

class KSMZConfigurationCheckerCoordinator : public KSBaseCoordinator {
public:
    static constexpr const char* kCheckState = "MeshelInstallation/IssueResolution/CheckConfiguration";
    static constexpr const char* kErrorState = "MeshelInstallation/IssueResolution/NotReachable";

    KSMZConfigurationCheckerCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                        std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}

    /// Runs the first check.
    void start() override;

    void checkConfiguration();
    void processConfigurationResult(const KSWLANConfigurationIssues& issues);
    void setCombinedViewIfNeededWithCompletion(std::function<void()> completion);
    void fixNextIssueIfAvailable();
    void runFixingFlowWithConfigurationIssue(const std::shared_ptr<KSWLANConfigurationIssue>& issue);
    void showErrorScreenForCheckerError(KSUILayerError error);
    std::shared_ptr<KSErrorScreenDescriptor> errorDescriptorForUILayerError(KSUILayerError error);
    /// Where overlays are presented: the check's own screen, never whatever else is on top: the issue screen it
    /// showed last while it is on the stack, else `screen` (the step's screen it runs over), else the modal
    /// presenter's screen, else the push presenter's top screen when the check started.
    std::shared_ptr<platform::ViewController> presenter() const;
    /// The screen of the step that runs the check; set before start().
    std::weak_ptr<platform::ViewController> screen;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    std::function<void(std::uint64_t result)> finishFlow;

    /// The check's overlay while it is up.
    std::shared_ptr<platform::ViewController> activityViewController;
    /// Made on the first answer.
    std::shared_ptr<KSMZConfigurationIssuesManager> configurationIssuesManager;
    /// The model of the issue screen opened last; never cleared.
    std::shared_ptr<KSMZConfigurationResolverViewModel> currentViewModel;

private:
    std::shared_ptr<KSModalViewPresenter> activityPresenter_;  // shows and hides activityViewController
    std::weak_ptr<platform::ViewController> issueScreen_;       // the issue screen shown last
    void finish(std::uint64_t result);
    void dismissActivity(std::function<void()> completion);
    KSMZConfigurationIssuesManager& manager();

    // The check running now, from its overlay to its last answer.
    std::shared_ptr<KSCancelToken> check_;
    bool finished_ = false;
    std::shared_ptr<KSMZConfigurationResolverCoordinator> currentResolver_;
};

}  // namespace kestrune
