#pragma once
// The root of the booster installation wizard: presents the wizard in its own navigation controller (when its
// presenter is modal) with the preparation screen first, starts the steps, and closes the whole wizard when a
// step passes KSMZWizardStepResultCloseWizard up or when Stop is chosen in its own cancel question. It has no
// Back item and no back swipe: the wizard ends only by closeWizard, after whose hiding finishFlow is called.
//
//   auto presenter = KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(landingScreen);
//   auto wizard = std::make_shared<KSHXPreparationViewCoordinator>(presenter, services);
//   wizard->finishFlow = [weakSelf, weakWizard] { ... remove the child ... };   // required
//   addChildCoordinator(wizard); wizard->start();
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/booster/wizard/KSHXWizardScreens.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSHXPreparationViewCoordinator : public KSBaseCoordinator, public KSWizardNavigationDelegate {
public:
    KSHXPreparationViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                   std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}

    void start() override;
    /// Hides the wizard (one animated dismissal of its navigation controller), then calls finishFlow.
    void closeWizard();

    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Next || call == KSWizardNavigationCall::Cancel;
    }
    void wizardNavigationNextDidPress() override;
    void wizardNavigationCancelDidPress() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    /// Required: called once, after the wizard has been hidden.
    std::function<void()> finishFlow;
    const std::shared_ptr<KSHXPreparationViewController>& preparationViewController() const { return screen_; }

private:
    std::shared_ptr<KSHXPreparationViewController> screen_;
    bool closing_ = false;
};

}  // namespace kestrune
