#pragma once
// The host of every details flow of the device list: a Back bar item and the swipe-to-back gesture, both
// reported to the coordinator, which embeds the details table screen inside.
//
//   auto container = KSDeviceDetailsScreens::deviceDetailsContainerViewController();
//   container->onBackDidPress = [weakSelf] { ... hide, then finishFlow ... };
//   container->onSwipeToBackDidOccur = [weakSelf] { ... finishFlow at once ... };
//   container->onShownDidChange = [weakSelf](bool shown) { ... poll only while shown ... };
//
// Shown: from viewWillAppear until viewWillDisappear of a screen that leaves the navigation stack (Back, a back
// swipe, even one that is then abandoned: the screen appears again). A step of the details pushed or presented
// on top covers it without ending "shown".
#include <functional>
#include <memory>

#include "ui/KSButtons.h"
#include "ui/KSContainerViewController.h"

namespace kestrune {

class KSDeviceDetailsContainerViewController : public KSSwipeToBackViewController {
public:
    KSDeviceDetailsContainerViewController() { setDebugName("KSDeviceDetailsContainerViewController"); }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::function<void()> onBackDidPress;
    std::function<void(bool shown)> onShownDidChange;
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_; }

private:
    void setShown(bool shown);

    std::shared_ptr<KSBarButtonItem> backBarButtonItem_;
    bool shown_ = false;
};

}  // namespace kestrune
