#pragma once
// The connection test intro step (Wi-Fi chosen): explains the test; Start runs the connection test, which goes on
// to the switch-on tips. Back asks the presenter to hide the screen and finishes with Back; Cancel asks the
// stop-installation question over the intro screen.
//
// Start runs the connection test (KSConnectionTestCoordinator) as this step's child, in runConnectionTestStep();
// the test's Next starts the switch-on tips, its Back (0) leaves the intro on top.
#include <memory>

#include "flows/extender_setup/wizard/KSConnectionTestIntroViewController.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"

namespace kestrune {

class KSConnectionTestIntroCoordinator : public KSMZWizardStepCoordinator,
                                         public KSConnectionTestIntroViewControllerDelegate {
public:
    using KSMZWizardStepCoordinator::KSMZWizardStepCoordinator;

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back || call == KSWizardNavigationCall::Cancel;
    }
    void wizardNavigationBackDidPress() override;
    void wizardNavigationCancelDidPress() override { confirmCancelInstallation(connectionTestIntroViewController); }
    void connectionTestIntroStartDidPress() override { runConnectionTestStep(); }

    /// The connection test.
    void runConnectionTestStep();

    std::shared_ptr<KSConnectionTestIntroViewController> connectionTestIntroViewController;
};

}  // namespace kestrune
