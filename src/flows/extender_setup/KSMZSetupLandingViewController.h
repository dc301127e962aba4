#pragma once
// The landing screen of the extender setup: a container with exactly one child screen, which follows the
// landing view model's state. On each state change it asks its delegate (the landing coordinator) for the
// child of that state; a null answer keeps the current child. It asks for the topology each time it is about
// to appear (unless it is still visible with an answer or a request under way) and whenever the application
// becomes active while it is on screen.
//
//   auto landing = KSMZViewControllersFactory::landingScreenContainerViewController();
//   landing->delegate = coordinator;            // weak
//   landing->viewModel = model;                 // before the screen loads
//   ks_addChildViewController(swipeHost, landing, true);   // its title and Back item become the host's
//
// Traps:
// - The became-active observer lives from viewWillAppear to viewWillDisappear and is registered once, however
//   often the screen is about to appear.
// - A back swipe that begins stops the waiting or running request (viewWillDisappear); when the swipe is
//   abandoned the screen appears again without having disappeared and asks anew, so it never keeps the loader.
// - A landing whose delegate (the flow's coordinator) is gone asks nothing when it appears: its flow has ended.
// - The screen reports no analytics state of its own; its children do.
#include <cstdint>
#include <memory>

#include "flows/extender_setup/KSMZSetupLandingViewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMZSetupLandingViewControllerDelegate : public KSWizardNavigationDelegate {
public:
    /// The child screen of `state`, or null to keep the current one.
    virtual std::shared_ptr<platform::ViewController> mzSetupGetChildViewControllerForState(std::uint64_t state) = 0;
};

class KSMZSetupLandingViewController : public platform::ViewController {
public:
    KSMZSetupLandingViewController() { setDebugName("KSMZSetupLandingViewController"); }
    ~KSMZSetupLandingViewController() override;

    std::shared_ptr<KSMZSetupLandingViewModel> viewModel;
    std::weak_ptr<KSMZSetupLandingViewControllerDelegate> delegate;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void processStateChange(std::uint64_t state);
    void onBackDidPress();

    std::shared_ptr<platform::ViewController> childViewController() const { return childViewController_.lock(); }
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }
    bool viewIsVisible() const { return viewIsVisible_; }
    /// Whether the became-active observer is registered (between will-appear and will-disappear).
    bool observesBecameActive() const { return observerToken_ != 0; }

private:
    void removeObserver();

    std::weak_ptr<platform::ViewController> childViewController_;
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
    platform::NotificationCenter::ObserverToken observerToken_ = 0;
    bool viewIsVisible_ = false;
};

}  // namespace kestrune
