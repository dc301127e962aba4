#pragma once
// The connection test intro step (Wi-Fi chosen): explains the test; Start runs the connection test, which goes on
// to the switch-on tips. Back asks the presenter to hide the screen and finishes with Back; Cancel asks the
// stop-installation question over the intro screen.
//
// Join point: runConnectionTestStep() is where the connection test (KSConnectionTestCoordinator) runs as this
// step's child; its Next starts the switch-on tips, its Back (0) leaves the intro on top. Until the test is part
// of the wizard, Start goes straight on to the switch-on tips.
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

    /// The connection test (joins here); until then straight on to the switch-on tips.
    void runConnectionTestStep();
    /// The switch-on tips, as the connection test's Next starts them.
    void runPluginTipsFlow();

    std::shared_ptr<KSConnectionTestIntroViewController> connectionTestIntroViewController;
};

}  // namespace kestrune
