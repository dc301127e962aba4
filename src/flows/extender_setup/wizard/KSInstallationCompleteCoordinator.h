#pragma once
// Installation complete: the wizard's last step. It shows the extender just paired with a rename row (when the
// pairing found its name: the session's pairedBoxRenamingInfo), a help link and Done, which closes the wizard
// (finishFlow(1) at once). The rename runs the rename step with the extender configurator on the wizard's
// navigation controller.
//
// With preventBackNavigation (after interactive pairing) the screen has no bar items, the back button is hidden
// and the container sets no swipe callback, so the back swipe does not begin; otherwise Back (after the animated
// hide) or a completed back swipe finish with Back.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/extender_setup/wizard/KSInstallationCompleteViewController.h"
#include "flows/extender_setup/wizard/KSMZWizardStepCoordinator.h"
#include "ui/KSContainerViewController.h"

namespace kestrune {

class KSInstallationCompleteCoordinator : public KSMZWizardStepCoordinator,
                                          public KSInstallationCompleteViewModelDelegate {
public:
    KSInstallationCompleteCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                      std::shared_ptr<KSServicesProvider> services, bool preventBackNavigation = false)
        : KSMZWizardStepCoordinator(std::move(viewPresenter), std::move(services)),
          preventBackNavigation(preventBackNavigation) {}

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back || call == KSWizardNavigationCall::Done;
    }
    void wizardNavigationBackDidPress() override { hideThenFinishBack(); }
    void wizardNavigationDoneDidPress() override { finish(KSMZWizardStepResultCloseWizard); }
    void installationCompleteInfoDidPress() override;
    void installationCompleteRenameDidPressWithCurrentName(
        const std::string& currentName, const std::string& nodeKey,
        std::function<void(std::optional<std::string>)> completionHandler) override;

    const bool preventBackNavigation;
    std::shared_ptr<KSInstallationCompleteViewController> installationCompleteViewController;
};

}  // namespace kestrune
