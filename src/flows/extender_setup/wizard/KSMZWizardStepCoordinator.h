#pragma once
// The step pattern of the extender setup wizard. Each step shows one screen in a swipable container through the
// wizard's presenter and starts the next step as its child; a finished step hands its parent a
// KSMZWizardStepResult, so that one finished step closes the whole chain at once.
//
//   class KSMZPlacementTipsCoordinator : public KSMZWizardStepCoordinator, public KSWizardNavigationDelegate {
//       void start() override { showInSwipableContainer(screen); }            // swipe back: finishFlow(0)
//       void wizardNavigationBackDidPress() override { hideThenFinishBack(); }  // hide, then finishFlow(0)
//       void wizardNavigationCancelDidPress() override { confirmCancelInstallation(containerViewController); }
//       void wizardNavigationNextDidPress() override {
//           runNextStep(std::make_shared<KSMZConnectionTipsCoordinator>(viewPresenter, services));
//       }
//   };
//
// The chain (each arrow a child step started by the step before it):
//   required items -> use case -> connection type -> [Wi-Fi configuration check] -> placement tips
//   -> Ethernet connection tips, or connection test intro -> [connection test]
//   -> switch-on tips -> [interactive pairing] or static pairing
//   -> set-top box connection tips (usage mode 2) -> installation complete.
// The bracketed steps join at one method each: KSChooseConnectionTypeCoordinator::runConfigurationChecksFlow,
// KSConnectionTestIntroCoordinator::runConnectionTestStep and KSMZPluginTipsCoordinator::runInteractivePairingFlow.
//
// Results: Back (0) ends only that step: its parent removes it and shows its own screen again. CloseWizard (1)
// climbs: each parent removes its child and finishes with 1 itself, up to the first step, which dismisses the
// wizard and then finishes with 1 to whoever started it. Every step, the first included, has this one
// finishFlow. Children are held by their parent while they run; callbacks hold parent and child weakly.
//
// Traps:
// - Set finishFlow before start (the parent does, in runNextStep).
// - A finish callback whose parent or child is gone does nothing.
#include <cstdint>
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/shared/KSMZWizardStepResult.h"
#include "platform/ui/ViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSMZWizardStepCoordinator : public KSBaseCoordinator {
public:
    static constexpr const char* kCancelInstallationAnalyticsState = "MeshelInstallation/CancelInstallationConfirmation";

    KSMZWizardStepCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                              std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    /// Set by the parent before start; takes a KSMZWizardStepResult.
    std::function<void(std::uint64_t)> finishFlow;
    /// The container that hosts the step's screen.
    std::shared_ptr<KSSwipableContainerViewController> containerViewController;

    /// Runs `child` as this step's next step: sets its finish callback (remove it; on CloseWizard close the
    /// wizard from here too), adds it and starts it. Works for any step whose finishFlow takes the step result.
    template <typename Step>
    void runNextStep(const std::shared_ptr<Step>& child) {
        if (!child) return;
        std::weak_ptr<KSMZWizardStepCoordinator> weakSelf = weakFromThisAs<KSMZWizardStepCoordinator>();
        std::weak_ptr<Step> weakChild = child;
        child->finishFlow = [weakSelf, weakChild](std::uint64_t result) {
            auto self = weakSelf.lock();
            auto child = weakChild.lock();
            if (!self || !child) return;
            self->childStepDidFinish(child, result);
        };
        addChildCoordinator(child);
        child->start();
    }

    /// Runs a side step whose finishFlow takes no argument (an information screen, the help page, the usage
    /// information): when it ends it is only removed; this step's screen is in front again.
    template <typename Side>
    void runSideStep(const std::shared_ptr<Side>& child) {
        if (!child) return;
        std::weak_ptr<KSMZWizardStepCoordinator> weakSelf = weakFromThisAs<KSMZWizardStepCoordinator>();
        std::weak_ptr<Side> weakChild = child;
        child->finishFlow = [weakSelf, weakChild] {
            auto self = weakSelf.lock();
            auto child = weakChild.lock();
            if (self && child) self->removeChildCoordinator(child);
        };
        addChildCoordinator(child);
        child->start();
    }

protected:
    /// Makes the swipable container (swipe back: finishFlow(0) when `swipeBack`), embeds `screen` and shows the
    /// container through the presenter, animated.
    void showInSwipableContainer(const std::shared_ptr<platform::ViewController>& screen, bool swipeBack = true,
                                 std::function<void()> shown = nullptr);
    /// For a step that offers no way back: takes the screen's bar items away before it is embedded and hides the
    /// back button of the container that showInSwipableContainer makes next (shown without a swipe callback, the
    /// container lets no back swipe begin).
    void preventBackNavigationOn(platform::ViewController& screen);
    /// Back: hides the step's screen, animated, then finishFlow(0).
    void hideThenFinishBack();
    /// Cancel: the stop-installation question over `presentingScreen`; when confirmed, closeWizard().
    void confirmCancelInstallation(const std::shared_ptr<platform::ViewController>& presentingScreen);
    /// Removes a finished child; on CloseWizard closes the wizard from this step.
    void childStepDidFinish(const std::shared_ptr<KSCoordinator>& child, std::uint64_t result);
    /// What CloseWizard does at this step: finishFlow(1); the wizard's first step dismisses the wizard before.
    virtual void closeWizard() { finish(KSMZWizardStepResultCloseWizard); }
    /// Calls finishFlow (when set) with `result`, keeping this step alive through the call.
    void finish(std::uint64_t result);

private:
    bool hidesBackButton_ = false;
};

}  // namespace kestrune
