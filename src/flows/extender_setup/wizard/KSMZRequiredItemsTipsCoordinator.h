#pragma once
// The wizard's first step and its root: the landing starts it with a modal presenter on the landing's container.
// It shows the required items in a swipable container (no swipe back, no Back) inside the wizard's own
// navigation controller; Next pushes the use case step on that navigation controller, and every later step
// shares that push presenter. Closing the wizard (Cancel confirmed here, or CloseWizard climbing up from a later
// step) dismisses the wizard's navigation controller with all its screens and then calls finishFlow(), which
// carries no value.
//
//   auto wizard = std::make_shared<KSMZRequiredItemsTipsCoordinator>(modalPresenter, services);
//   wizard->finishFlow = [weakLanding, weakWizard] { ... remove the wizard ... };
//   wizard->start();
#include <functional>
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
    /// Dismisses the whole wizard, animated, then finishFlow().
    void closeWizard() override;

    /// The first step's finish callback takes no argument (it hides the steps' result callback).
    std::function<void()> finishFlow;
    std::shared_ptr<KSMZRequiredItemsTipsViewController> requiredItemsTipsViewController;
    /// The push presenter on the wizard's navigation controller, shared by every later step.
    std::shared_ptr<KSViewPresenterProtocol> wizardPresenter;
};

}  // namespace kestrune
