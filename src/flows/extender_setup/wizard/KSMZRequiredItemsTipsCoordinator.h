#pragma once
// The wizard's first step and its root: the landing starts it with a modal presenter on the landing's container.
// It shows the required items in a swipable container (no swipe back, no Back) inside the wizard's own
// navigation controller; Next pushes the use case step on that navigation controller, and every later step
// shares that push presenter. Closing the wizard (Cancel confirmed here, or CloseWizard climbing up from a later
// step) dismisses the wizard's navigation controller with all its screens and then finishes the step with
// KSMZWizardStepResultCloseWizard through the one finishFlow every step has: the wizard ends only that way (no
// Back item, no back swipe).
//
//   auto wizard = std::make_shared<KSMZRequiredItemsTipsCoordinator>(modalPresenter, services);
//   wizard->finishFlow = [weakLanding, weakWizard](std::uint64_t) { ... remove the wizard ... };
//   wizard->start();
#include <memory>

#include "flows/extender_setup/wizard/KSMZRequiredItemsTipsViewController.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"

namespace kestrune {

class KSMZRequiredItemsTipsCoordinator : public KSMZWizardStepCoordinator, public KSWizardNavigationDelegate {
public:
    using KSMZWizardStepCoordinator::KSMZWizardStepCoordinator;

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Next || call == KSWizardNavigationCall::Cancel;
    }
    void wizardNavigationNextDidPress() override;
    void wizardNavigationCancelDidPress() override;
    /// Dismisses the whole wizard, animated, then finishFlow(KSMZWizardStepResultCloseWizard).
    void closeWizard() override;

    std::shared_ptr<KSMZRequiredItemsTipsViewController> requiredItemsTipsViewController;
    /// The push presenter on the wizard's navigation controller, shared by every later step.
    std::shared_ptr<KSViewPresenterProtocol> wizardPresenter;
};

}  // namespace kestrune
