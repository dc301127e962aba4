#pragma once
// The use case step: extend the range or improve the set-top box connection (the session's usage mode), then the
// connection type step. Learn more shows the usage information modally over the screen. Back hides the screen,
// then finishes with Back; Cancel asks the stop-installation question over the screen.
#include <memory>

#include "flows/extender_setup/wizard/KSMZSelectImprovementTypeViewController.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"

namespace kestrune {

class KSMZSelectImprovementTypeCoordinator : public KSMZWizardStepCoordinator,
                                             public KSMZSelectImprovementTypeViewControllerDelegate {
public:
    using KSMZWizardStepCoordinator::KSMZWizardStepCoordinator;

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back || call == KSWizardNavigationCall::Cancel;
    }
    void wizardNavigationBackDidPress() override { hideThenFinishBack(); }
    void wizardNavigationCancelDidPress() override { confirmCancelInstallation(improvementTypeViewController); }
    void mzSelectImprovementTypeLearnMoreDidPress() override;
    void mzSelectImprovementTypeExtendRangeDidPress() override { runSelectConnectionTypeFlow(); }
    void mzSelectImprovementTypeImproveConnectionDidPress() override { runSelectConnectionTypeFlow(); }

    void runSelectConnectionTypeFlow();

    std::shared_ptr<KSMZSelectImprovementTypeViewController> improvementTypeViewController;
};

}  // namespace kestrune
