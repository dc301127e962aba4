#pragma once
// The last step of the booster installation wizard, shown once pairing detection has found the booster: a
// header picture for how the booster was joined (cable or Wi-Fi), the LED behaviour explanation, and Done,
// which closes the whole wizard. No Back item and no back swipe.
//
//   auto complete = std::make_shared<KSHXInstallationCompleteViewCoordinator>(wizardPushPresenter, services,
//                                                                             KSHXInstallationCompleteModeWLAN);
//   complete->finishFlow = [weakStep, weakComplete](std::uint64_t result) { ... CloseWizard ... };
#include <cstdint>
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/booster/wizard/KSHXInstallationCompleteViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSHXInstallationCompleteViewCoordinator : public KSBaseCoordinator,
                                                public KSWizardNavigationDelegate,
                                                public KSHXInstallationCompleteViewControllerDelegate {
public:
    KSHXInstallationCompleteViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                            std::shared_ptr<KSServicesProvider> services, std::uint64_t mode)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)), mode(mode) {}

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Done;
    }
    /// Closes the wizard: finishFlow(CloseWizard); the wizard's root dismisses it.
    void wizardNavigationDoneDidPress() override;
    void skyrelInstallationCompleteLEDBehaviourDidPress() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    const std::uint64_t mode;
    std::function<void(std::uint64_t)> finishFlow;
    const std::shared_ptr<KSHXInstallationCompleteViewController>& installationCompleteViewController() const {
        return screen_;
    }

private:
    std::shared_ptr<KSHXInstallationCompleteViewController> screen_;
};

}  // namespace kestrune
