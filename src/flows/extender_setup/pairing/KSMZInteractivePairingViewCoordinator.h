#pragma once
// The interactive pairing step of the extender setup wizard (after switch-on, when the session's
// interactive pairing switch is on): the pairing screen in a swipable container pushed by the wizard's
// presenter, the progress overlay while the gateway pairs, the error overlays chosen by the listener's state,
// the success overlay, then installation complete (or first the set-top box tips), without a way back.
//
//   auto pairing = std::make_shared<KSMZInteractivePairingViewCoordinator>(wizardPresenter, services);
//   pairing->finishFlow = [weakParent, weakPairing](std::uint64_t result) { ... 0 back, 1 close the wizard ... };
//   parent->addChildCoordinator(pairing);
//   pairing->start();
//
// While the step lives the application's idle timer is off; the host's own setting comes back when it goes.
// Leaving the step (Back, swipe back, a confirmed stop, the end of the wizard, or the flow's teardown) stops
// the pairing listener's long poll. Every overlay of the step (progress, errors, success) waits for a screen
// presented over the step (the stop-installation question) to go.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/extender_setup/pairing/KSMZIdleTimerHold.h"
#include "flows/extender_setup/pairing/KSMZInteractivePairingViewController.h"
#include "flows/extender_setup/pairing/KSMZInteractivePairingViewModel.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSModalViewPresenter.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;

class KSMZInteractivePairingViewCoordinator : public KSMZWizardStepCoordinator,
                                              public KSMZInteractivePairingViewModelDelegate {
public:
    using KSMZWizardStepCoordinator::KSMZWizardStepCoordinator;
    ~KSMZInteractivePairingViewCoordinator() override;

    void start() override;

    // --- KSWizardNavigationDelegate ---
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back || call == KSWizardNavigationCall::Cancel;
    }
    void wizardNavigationBackDidPress() override;
    void wizardNavigationCancelDidPress() override;

    // --- KSMZInteractivePairingViewModelDelegate ---
    void interactivePairingInformationDidPress() override { pairingInformationDidPress(); }
    void interactivePairingShowProgressWithCompletion(std::function<void()> completion) override {
        showPairingProcessWithCompletion(std::move(completion));
    }
    void interactivePairingHideProgressWithForceFinish(bool forceFinish, std::function<void()> completion) override {
        hidePairingProgressWithForceFinish(forceFinish, std::move(completion));
    }
    void interactivePairingShowErrorForState(std::uint64_t state) override { runFlowForPairingErrorForState(state); }
    void interactivePairingSucceded() override;

    void pairingInformationDidPress();
    void showPairingProcessWithCompletion(std::function<void()> completion);
    void hidePairingProgressWithForceFinish(bool forceFinish, std::function<void()> completion);
    void runFlowForPairingErrorForState(std::uint64_t state);
    void runInstallationCompleteFlow();
    void runVidoraConnectionTips();

    static std::optional<std::string> analyticsStateForPairingErrorState(std::uint64_t state, bool limitOfTimeoutsIsReached,
                                                                         std::uint64_t connectionType);
    std::shared_ptr<KSErrorScreenDescriptor> errorDescriptorForState(std::uint64_t state,
                                                                     const std::optional<std::string>& analyticsState);

    // finishFlow (from the step base): 0 back, 1 installation cancelled, restarted or finished.
    std::shared_ptr<KSMZInteractivePairingViewModel> viewModel;
    std::shared_ptr<KSMZInteractivePairingViewController> interactivePairingViewController;
    std::shared_ptr<platform::ViewController> progressViewController;
    std::shared_ptr<KSProgressViewModel> progressViewModel;

    /// The delay between a filled progress bar and the overlay's hide.
    static constexpr double kForceFinishHideDelay = 1.0;

protected:
    /// A confirmed stop, a restart, or the end of a later step.
    void closeWizard() override { leaveStep(KSMZWizardStepResultCloseWizard); }

private:
    /// Ends the step once: the long poll and the idle timer hold end with it.
    void leaveStep(std::uint64_t result);
    std::weak_ptr<KSMZInteractivePairingViewCoordinator> weakSelf() {
        return weakFromThisAs<KSMZInteractivePairingViewCoordinator>();
    }

    std::unique_ptr<KSMZIdleTimerHold> idleTimerHold_;
    // The progress and the success overlays go through presenters of their own on the container, which show
    // once the way is free (the success that arrives while the stop-installation question is up shows after
    // Continue installation).
    std::shared_ptr<KSModalViewPresenter> progressPresenter_;
    std::shared_ptr<KSModalViewPresenter> successPresenter_;
    bool finished_ = false;
};

}  // namespace kestrune
