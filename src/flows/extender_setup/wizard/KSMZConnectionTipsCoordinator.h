#pragma once
// The Ethernet connection tips step (Ethernet chosen): how to cable the extender; Next goes on to the switch-on
// tips. Back hides the screen, then finishes with Back; Cancel asks the stop-installation question.
#include <memory>

#include "flows/extender_setup/wizard/KSMZTipsViewControllers.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"

namespace kestrune {

class KSMZConnectionTipsCoordinator : public KSMZWizardStepCoordinator, public KSWizardNavigationDelegate {
public:
    using KSMZWizardStepCoordinator::KSMZWizardStepCoordinator;

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call != KSWizardNavigationCall::Done;
    }
    void wizardNavigationBackDidPress() override { hideThenFinishBack(); }
    void wizardNavigationCancelDidPress() override { confirmCancelInstallation(containerViewController); }
    void wizardNavigationNextDidPress() override;
};

}  // namespace kestrune
