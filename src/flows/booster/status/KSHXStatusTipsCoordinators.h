#pragma once
// The steps of the three tips screens that the booster status table opens for a weak or missing link: each
// pushes its screen in a swipable container through the main coordinator's presenter and finishes when the
// user goes back (Back: animated hide, then finishFlow; a completed back swipe: finishFlow at once, the screen
// is already gone).
//
//   auto tips = std::make_shared<KSHXLinkQualityTipsViewCoordinator>(pushPresenter);
//   tips->finishFlow = [weakParent, weakTips] { ... remove the child, allow the check again ... };
//   parent->addChildCoordinator(tips);
//   tips->start();
//
// The offline tips also offer to restart the installation: runInstallationFlow (set by the opener) runs the
// installation wizard modally over the tips screen and calls back once the wizard has ended, whatever its
// outcome; the tips then finish and hide their own screen, so the user lands on the screen below the tips.
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/booster/status/KSHXStatusTipsViewControllers.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSHXStatusTipsViewCoordinator : public KSBaseCoordinator {
public:
    explicit KSHXStatusTipsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter)
        : viewPresenter(std::move(viewPresenter)) {}

    /// Hides the screen (animated) and then calls finishFlow.
    void teardown();

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    /// Called once, when the user has left the screen (or the restarted installation has ended).
    std::function<void()> finishFlow;

protected:
    /// Wires the back item and the back swipe, embeds the screen in a new swipable container and pushes it.
    /// Answers the container.
    std::shared_ptr<KSSwipableContainerViewController> showTipsScreen(
        const std::shared_ptr<KSHXStatusTipsViewController>& screen);
    /// Calls finishFlow, staying alive through it (the opener drops this step there).
    void finish();
};

class KSHXLinkQualityTipsViewCoordinator : public KSHXStatusTipsViewCoordinator {
public:
    using KSHXStatusTipsViewCoordinator::KSHXStatusTipsViewCoordinator;
    void start() override;
};

class KSHXSignalStrengthTipsViewCoordinator : public KSHXStatusTipsViewCoordinator {
public:
    using KSHXStatusTipsViewCoordinator::KSHXStatusTipsViewCoordinator;
    void start() override;
};

class KSHXOfflineTipsViewCoordinator : public KSHXStatusTipsViewCoordinator {
public:
    /// Runs the installation wizard modally over `presentingViewController`; `onFinished` once it has ended.
    using InstallationFlowRunner = std::function<void(const std::shared_ptr<platform::ViewController>& presentingViewController,
                                                      std::function<void()> onFinished)>;

    KSHXOfflineTipsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                   std::shared_ptr<KSServicesProvider> services)
        : KSHXStatusTipsViewCoordinator(std::move(viewPresenter)), services(std::move(services)) {}

    void start() override;
    /// Restarts the installation over the tips screen (nothing without runInstallationFlow).
    void startInstallationFlow();

    const std::shared_ptr<KSServicesProvider> services;
    std::shared_ptr<KSSwipableContainerViewController> containerViewController;
    InstallationFlowRunner runInstallationFlow;
};

}  // namespace kestrune
