#pragma once
// One issue screen of the Wi-Fi configuration check, in a swipe-to-back container pushed by the check flow's
// presenter. It runs the fix under an activity overlay, the merge confirmation, the band-steering page and the
// stop-installation question, and reports each way out through finishFlow.
//
//   auto resolver = std::make_shared<KSMZConfigurationResolverCoordinator>(model, presenter, services);
//   resolver->onIssueScreenDidShow = [..](const auto& screen) { ... drop the older issue screens ... };
//   resolver->finishFlow = [..](std::uint64_t result) { ... KSMZConfigurationResolverResult ... };
//   addChildCoordinator(resolver);
//   resolver->start();
//
// Results: 0 back (Back or a completed swipe back; the screen stays for the parent to pop), 1 the user stopped
// the installation, 2 a fix was sent and the 10 s wait is over (check again), 3 skipped.
// Trap: the screen may stay after result 2 or 3 (a re-check keeps it for the same issue type), and its
// buttons then reach this coordinator again: the parent keeps the coordinator while its screen is shown.
#include <cstdint>
#include <functional>
#include <memory>

#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewController.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewModel.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSModalViewPresenter.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;

enum KSMZConfigurationResolverResult : std::uint64_t {
    KSMZConfigurationResolverResultBack = 0,
    KSMZConfigurationResolverResultCancelConfirmed = 1,
    KSMZConfigurationResolverResultFixDone = 2,
    KSMZConfigurationResolverResultSkipped = 3,
};

class KSMZConfigurationResolverCoordinator : public KSBaseCoordinator,
                                             public KSMZConfigurationResolverViewControllerDelegate {
public:
    static constexpr const char* kCancelConfirmationState = "MeshelInstallation/CancelInstallationConfirmation";
    static constexpr const char* kFixingState = "MeshelInstallation/IssueResolution/UpdateConfiguration";

    KSMZConfigurationResolverCoordinator(std::shared_ptr<KSMZConfigurationResolverViewModel> viewModel,
                                         std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                         std::shared_ptr<KSServicesProvider> services)
        : viewModel(std::move(viewModel)), viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}

    void start() override;

    // --- KSMZConfigurationResolverViewControllerDelegate ---
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back || call == KSWizardNavigationCall::Cancel;
    }
    void wizardNavigationBackDidPress() override;
    void wizardNavigationCancelDidPress() override;
    void configurationResolverWillStartResolvingIssueWithCompletion(std::function<void()> completion) override;
    void configurationResolverDidFinishResolvingIssue() override;
    void configurationResolverDidSkipResolvingIssue() override;
    void configurationResolverLearnMoreDidPress() override;
    void configurationResolverConfirmationRequiredWithCompletion(std::function<void(bool)> completion) override;

    const std::shared_ptr<KSMZConfigurationResolverViewModel> viewModel;
    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    std::function<void(std::uint64_t result)> finishFlow;
    /// Optional: called with the issue screen once its container has been shown.
    std::function<void(const std::shared_ptr<KSMZConfigurationResolverViewController>&)> onIssueScreenDidShow;

    std::shared_ptr<KSSwipableContainerViewController> containerViewController;
    std::shared_ptr<KSMZConfigurationResolverViewController> issueViewController;
    /// The fixing overlay while it is up.
    std::shared_ptr<platform::ViewController> activityViewController;

private:
    std::shared_ptr<KSModalViewPresenter> activityPresenter_;  // shows and hides activityViewController
    void finish(std::uint64_t result);
};

}  // namespace kestrune
