#pragma once
// The landing screen of the device list: holds exactly one child screen (activity, list or error screen) and
// carries the flow's back item and grouping item (enabled only while the list is shown). It starts a full
// refresh when it appears for the first time, and whenever the application becomes active while it is shown.
// Starting to disappear cancels the running refresh; appearing again without having disappeared (a back swipe
// given up) starts it again.
//
//   auto landing = KSDLViewControllersFactory::landingViewController();
//   landing->viewModel = model;                                  // before the screen loads
//   ks_addChildViewController(container, landing, true);         // its items and title become the container's
//   landing->showChildViewController(activityScreen);
//
// Trap: the screen reports no analytics state of its own; its state "DeviceList" only carries the action
// "ChangeGrouping".
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/KSDLLandingViewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSDLLandingViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "DeviceList";

    KSDLLandingViewController() { setDebugName("KSDLLandingViewController"); }
    ~KSDLLandingViewController() override;

    std::shared_ptr<KSDLLandingViewModel> viewModel;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    void showChildViewController(const std::shared_ptr<platform::ViewController>& child);
    void updateNavBarButtonsState();
    void onBackDidPress();
    void onGroupingDidPress();

    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_.lock(); }
    std::shared_ptr<platform::BarButtonItem> groupingBarButtonItem() const { return groupingBarButtonItem_.lock(); }
    std::shared_ptr<platform::ViewController> childViewController() const { return childViewController_.lock(); }
    bool viewIsVisible() const { return viewIsVisible_; }

private:
    void removeObserver();

    std::weak_ptr<KSBarButtonItem> backBarButtonItem_;
    std::weak_ptr<platform::BarButtonItem> groupingBarButtonItem_;
    std::weak_ptr<platform::ViewController> childViewController_;
    platform::NotificationCenter::ObserverToken observerToken_ = 0;
    bool viewIsVisible_ = false;
};

}  // namespace kestrune
