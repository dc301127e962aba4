#pragma once
// Static pairing: one screen that tells the user how to pair the extender and to go on once its LED is white.
// Next goes on by the session's usage mode: 2 to the set-top box connection tips, anything else to installation
// complete (both with back navigation). "What is pairing?" shows the information modally over the container.
// Back hides the screen, then finishes with Back; Cancel asks the stop-installation question over the container.
#include <memory>

#include "flows/extender_setup/wizard/KSMZPairingViewController.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"

namespace kestrune {

class KSMZPairingCoordinator : public KSMZWizardStepCoordinator, public KSMZPairingViewControllerDelegate {
public:
    static constexpr const char* kInformationAnalyticsState = "MeshelInstallation/Pairing/WhatIsPairing";

    using KSMZWizardStepCoordinator::KSMZWizardStepCoordinator;

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call != KSWizardNavigationCall::Done;
    }
    void wizardNavigationBackDidPress() override { hideThenFinishBack(); }
    void wizardNavigationCancelDidPress() override { confirmCancelInstallation(containerViewController); }
    void wizardNavigationNextDidPress() override;
    void pairingInformationDidPress() override;

    void runInstallationCompleteFlow();
    void runVidoraConnectionTips();
};

}  // namespace kestrune
