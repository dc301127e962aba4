#pragma once
// The extender LED behaviour explanation as a step: the screen in a swipable container shown through the
// caller's presenter; Back hides it (animated) and then calls finishFlow(0), a completed back swipe calls
// finishFlow(0) at once. 0 is the only result.
//
//   auto led = std::make_shared<KSMZLEDBehaviourViewCoordinator>(pushPresenter, services);
//   led->finishFlow = [weakSelf, weakLed](std::uint64_t) { ... removeChildCoordinator ... };
//   addChildCoordinator(led);
//   led->start();
#include <cstdint>
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSContentAction.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSMZLEDBehaviourViewCoordinator : public KSBaseCoordinator, public KSWizardNavigationDelegate {
public:
    KSMZLEDBehaviourViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                    std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}

    void start() override;
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back;
    }
    void wizardNavigationBackDidPress() override;

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    std::shared_ptr<KSSwipableContainerViewController> containerViewController;
    std::function<void(std::uint64_t)> finishFlow;

private:
    void finish();
};

}  // namespace kestrune
