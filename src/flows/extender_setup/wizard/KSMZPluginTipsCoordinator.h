#pragma once
// The switch-on tips step: how to power the extender and check its LED, by the session's connection type of the
// moment the step starts. LED is OK goes on to pairing: interactive pairing when the session's modernPairingFlow
// is on, static pairing otherwise. LED is not OK shows the LED information modally over the container. Back hides
// the screen, then finishes with Back; Cancel asks the stop-installation question over the container.
//
// Join point: runInteractivePairingFlow() is where interactive pairing (KSMZInteractivePairingViewCoordinator)
// runs as this step's child. Until it is part of the wizard, the chain goes on with static pairing.
#include <memory>
#include <string>

#include "flows/extender_setup/wizard/KSMZTipsViewControllers.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"
#include "ui/KSAttributedText.h"

namespace kestrune {

class KSMZPluginTipsCoordinator : public KSMZWizardStepCoordinator, public KSMZPluginTipsViewControllerDelegate {
public:
    static constexpr const char* kLEDInformationAnalyticsState = "MeshelInstallation/SwitchOn/LedIsNotOK";

    using KSMZWizardStepCoordinator::KSMZWizardStepCoordinator;

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call != KSWizardNavigationCall::Done;
    }
    void wizardNavigationBackDidPress() override { hideThenFinishBack(); }
    void wizardNavigationCancelDidPress() override { confirmCancelInstallation(containerViewController); }
    void wizardNavigationNextDidPress() override;
    bool respondsToPluginTipsInformation() const override { return true; }
    void pluginTipsInformationDidPress() override;

    /// Interactive pairing (joins here); until then static pairing.
    void runInteractivePairingFlow();
    void runStaticPairingFlow();

    std::string titleForInfoScreen() const;
    /// The LED information for the session's connection type of now: a title line, a bulleted list and a closing
    /// text, in the brand font's semi-light face at 18 pt.
    KSAttributedText textForInfoScreen() const;
};

}  // namespace kestrune
