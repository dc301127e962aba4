#pragma once
// The step that shows the booster LED behaviour screen, opened from the status table (modal over the landing),
// from steps of the installation wizard (modal over their screen) and from the device details of a booster (a
// push on the device list's navigation controller). The opener chooses the analytics state the screen reports.
//
//   auto led = std::make_shared<KSHXLEDBehaviourViewCoordinator>(presenter, "SkyrelLEDBehaviour");
//   led->finishFlow = [weakOpener, weakLed] { ... removeChildCoordinator ... };   // required
//   opener->addChildCoordinator(led);
//   led->start();
//
// The screen sits in a swipable container without a swipe-back callback, so the back swipe does not begin on
// it; through a modal presenter the container is wrapped in a new KSNavigationController. Done (modal) and Back
// (pushed) hide it, animated, and only then call finishFlow.
#include <functional>
#include <memory>
#include <string>

#include "flows/booster/status/KSHXLEDBehaviourViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSHXLEDBehaviourViewCoordinator : public KSBaseCoordinator, public KSHXLEDBehaviourDelegate {
public:
    KSHXLEDBehaviourViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter, std::string analyticsState)
        : viewPresenter(std::move(viewPresenter)), analyticsState(std::move(analyticsState)) {}

    void start() override;

    // --- KSHXLEDBehaviourDelegate ---
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Done || call == KSWizardNavigationCall::Back;
    }
    void wizardNavigationDoneDidPress() override { close(); }
    void wizardNavigationBackDidPress() override { close(); }
    std::string ledBehaviourAnalyticsState() const override { return analyticsState; }

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::string analyticsState;
    /// Called, once the screen has been hidden, without a test: it must be set.
    std::function<void()> finishFlow;

    const std::shared_ptr<KSSwipableContainerViewController>& containerViewController() const { return container_; }

private:
    void close();

    std::shared_ptr<KSSwipableContainerViewController> container_;
    bool closing_ = false;
};

}  // namespace kestrune
