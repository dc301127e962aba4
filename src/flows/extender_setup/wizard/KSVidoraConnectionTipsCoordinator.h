#pragma once
// The set-top box connection tips step, after pairing when the extender is to improve the set-top box
// connection (usage mode 2); Next goes on to installation complete. Back hides the screen, then finishes with
// Back; Cancel asks the stop-installation question over the container.
//
// With preventBackNavigation (after interactive pairing) the screen has no Back and no Cancel, the back button is
// hidden and the container sets no swipe callback, so the back swipe does not begin: Next is the only way on.
#include <memory>

#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"
#include "flows/extender_setup/wizard/KSVidoraConnectionTipsViewController.h"
#include "ui/KSContainerViewController.h"

namespace kestrune {

class KSVidoraConnectionTipsCoordinator : public KSMZWizardStepCoordinator, public KSWizardNavigationDelegate {
public:
    KSVidoraConnectionTipsCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                      std::shared_ptr<KSServicesProvider> services, bool preventBackNavigation = false)
        : KSMZWizardStepCoordinator(std::move(viewPresenter), std::move(services)),
          preventBackNavigation(preventBackNavigation) {}

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call != KSWizardNavigationCall::Done;
    }
    void wizardNavigationBackDidPress() override { hideThenFinishBack(); }
    void wizardNavigationCancelDidPress() override;
    void wizardNavigationNextDidPress() override;

    const bool preventBackNavigation;
};

}  // namespace kestrune
