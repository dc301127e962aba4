#pragma once
// The booster flow's first screen: a container that shows exactly one child screen at a time (activity, intro,
// an error screen or the status table) and carries the flow's back item. It asks its delegate (the landing
// view model) for a check each time it comes into view, and each time the application becomes active while it
// is in view; it cancels the check when it goes out of view.
//
//   auto landing = KSHXViewControllersFactory::landingViewController();
//   landing->delegate = model;                                   // held weakly
//   ks_addChildViewController(swipeToBackHost, landing, true);  // its title and back item go to the host
//   landing->showChildViewController(activityScreen);
//
// Trap: a viewWillAppear that comes while the screen still counts as visible (an abandoned back swipe: will
// disappear, will appear, did appear) registers for the notification again and starts no new check, but asks
// its delegate to resume a check that the disappearance cancelled before it answered.
#include <memory>

#include "flows/booster/KSHXLandingViewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"

namespace kestrune {

class KSHXLandingViewController : public platform::ViewController {
public:
    KSHXLandingViewController() { setDebugName("KSHXLandingViewController"); }
    ~KSHXLandingViewController() override;

    std::weak_ptr<KSHXLandingViewControllerDelegate> delegate;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    /// Replaces the child screen and asks the navigation controller's view for a new layout.
    void showChildViewController(const std::shared_ptr<platform::ViewController>& child);
    void onBackDidPress();

    std::shared_ptr<platform::ViewController> childViewController() const { return childViewController_.lock(); }
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }
    bool viewIsVisible() const { return viewIsVisible_; }
    bool isObservingBecameActive() const { return observerToken_ != 0; }

private:
    void removeObserver();

    std::weak_ptr<platform::ViewController> childViewController_;
    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
    platform::NotificationCenter::ObserverToken observerToken_ = 0;
    bool viewIsVisible_ = false;
};

}  // namespace kestrune
