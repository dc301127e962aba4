#pragma once
// The connection type step: Ethernet or Wi-Fi (the session's connection type), then the Wi-Fi configuration
// check and the placement tips. Learn more shows the connection type information modally over the container.
// Back asks the presenter to hide the screen and finishes with Back at once; Cancel asks the stop-installation
// question over the container.
//
// Join point: runConfigurationChecksFlow() is where the Wi-Fi configuration check runs. Its result 0 goes on with
// runPlacementTipsFlow(removeIssueScreens), result 1 pops back to this step's container, result 2 closes the
// wizard. Until the check is part of the wizard, the chain goes straight on to the placement tips.
#include <functional>
#include <memory>

#include "flows/extender_setup/wizard/KSChooseConnectionTypeViewController.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"

namespace kestrune {

class KSChooseConnectionTypeCoordinator : public KSMZWizardStepCoordinator,
                                          public KSChooseConnectionTypeViewControllerDelegate {
public:
    using KSMZWizardStepCoordinator::KSMZWizardStepCoordinator;

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back || call == KSWizardNavigationCall::Cancel;
    }
    void wizardNavigationBackDidPress() override;
    void wizardNavigationCancelDidPress() override { confirmCancelInstallation(containerViewController); }
    void chooseConnectionTypeLearnMoreDidPress() override;
    void chooseConnectionTypeEthernetDidPress() override { runConfigurationChecksFlow(); }
    void chooseConnectionTypeWLANDidPress() override { runConfigurationChecksFlow(); }

    /// The Wi-Fi configuration check (joins here); until then straight on to the placement tips.
    void runConfigurationChecksFlow();
    /// The placement tips; `onScreenDidShow` runs once their screen has been shown (after the configuration
    /// check it removes the check's issue screens from the wizard's navigation controller).
    void runPlacementTipsFlow(std::function<void()> onScreenDidShow = nullptr);

    std::shared_ptr<KSChooseConnectionTypeViewController> chooseConnectionTypeViewController;
};

}  // namespace kestrune
