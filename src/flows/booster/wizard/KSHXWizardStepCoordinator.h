#pragma once
// The step pattern of the booster installation wizard: every step after the first shows its screen in a
// swipable container pushed on the wizard's navigation controller and ends with one result for its parent,
// KSMZWizardStepResultBack (Back or a completed back swipe: the screen is already gone) or
// KSMZWizardStepResultCloseWizard (Stop in the cancel question, Done at the end, Restart after a repeated
// time-out), which every parent passes on until the wizard's root dismisses the wizard.
//
//   class KSHXReceptionCheckViewCoordinator : public KSHXWizardStepCoordinator {
//       std::shared_ptr<KSHXWizardStepViewController> makeScreen() override { ... factory ... }
//       std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() override { ... the next step ... }
//   };
//   step->finishFlow = [weakParent, weakStep](std::uint64_t result) { ... };   // set before start
//   parent->addChildCoordinator(step); step->start();
//
// Next starts makeNextStep() as the only step child; Cancel asks the stop-installation question over the
// content screen (or over the container, for the steps that say so); side screens and the LED behaviour open
// modally over the content screen and are removed when they finish.
#include <cstdint>
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/booster/wizard/KSHXWizardStepViewController.h"
#include "flows/shared/KSMZWizardStepResult.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSHXWizardStepCoordinator : public KSBaseCoordinator, public KSWizardNavigationDelegate {
public:
    static constexpr const char* kCancelInstallationState = "SkyrelInstallation/CancelInstallationConfirmation";
    static constexpr const char* kLEDBehaviourState = "SkyrelLEDBehaviour";

    KSHXWizardStepCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                              std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call != KSWizardNavigationCall::Done;
    }
    void wizardNavigationBackDidPress() override;
    void wizardNavigationNextDidPress() override;
    void wizardNavigationCancelDidPress() override;

    /// The wizard's push presenter, handed from step to step.
    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    /// KSMZWizardStepResult; set by the parent before start.
    std::function<void(std::uint64_t)> finishFlow;

    const std::shared_ptr<KSHXWizardStepViewController>& contentViewController() const { return screen_; }
    const std::shared_ptr<KSSwipableContainerViewController>& containerViewController() const { return container_; }

protected:
    virtual std::shared_ptr<KSHXWizardStepViewController> makeScreen() = 0;
    /// The step that Next starts (null: Next does nothing).
    virtual std::shared_ptr<KSHXWizardStepCoordinator> makeNextStep() { return nullptr; }
    /// Whether the stop-installation question is shown over the container rather than the content screen.
    virtual bool confirmsOverContainer() const { return false; }

    /// Runs `step` as this step's child: it is removed when it finishes, and CloseWizard is passed on.
    void runStep(const std::shared_ptr<KSHXWizardStepCoordinator>& step);
    /// Runs `child` (a side screen) as a child removed when it finishes; `setFinishFlow` hands it that callback.
    void runChild(const std::shared_ptr<KSCoordinator>& child,
                  const std::function<void(std::function<void()>)>& setFinishFlow);
    /// A modal presenter over this step's content screen.
    std::shared_ptr<KSViewPresenterProtocol> modalPresenterOverContent() const;
    /// The booster LED behaviour, modal over the content screen, with the state "SkyrelLEDBehaviour".
    void runLEDBehaviour();
    /// Calls finishFlow, staying alive through it (the parent drops this step there).
    void finish(std::uint64_t result);

private:
    std::shared_ptr<KSHXWizardStepViewController> screen_;
    std::shared_ptr<KSSwipableContainerViewController> container_;
};

/// The booster LED behaviour run as a child of `parent` from a wizard screen: modal over `screen`, reporting
/// `analyticsState`, removed from `parent` once it has been closed. Answers the started coordinator.
std::shared_ptr<KSBaseCoordinator> KSHXRunLEDBehaviour(KSBaseCoordinator& parent,
                                                       const std::shared_ptr<platform::ViewController>& screen,
                                                       const std::string& analyticsState);

}  // namespace kestrune
