#pragma once
// The placement tips step: where to put the extender. Next goes on by the session's connection type: Ethernet
// (1) to the Ethernet connection tips, anything else to the connection test intro. Back hides the screen, then
// finishes with Back; Cancel asks the stop-installation question over the container.
#include <functional>
#include <memory>

#include "flows/extender_setup/wizard/KSMZTipsViewControllers.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"

namespace kestrune {

class KSMZPlacementTipsCoordinator : public KSMZWizardStepCoordinator, public KSWizardNavigationDelegate {
public:
    using KSMZWizardStepCoordinator::KSMZWizardStepCoordinator;

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call != KSWizardNavigationCall::Done;
    }
    void wizardNavigationBackDidPress() override { hideThenFinishBack(); }
    void wizardNavigationCancelDidPress() override { confirmCancelInstallation(containerViewController); }
    void wizardNavigationNextDidPress() override;

    void runConnectionTipsFlow();
    void runConnectionTestFlow();

    /// Called once the screen has been shown, when set.
    std::function<void()> onScreenDidShow;
};

}  // namespace kestrune
