#pragma once
// The host of every details flow of the device list: a Back bar item and the swipe-to-back gesture, both
// reported to the coordinator, which embeds the details table screen inside.
//
//   auto container = KSDeviceDetailsScreens::deviceDetailsContainerViewController();
//   container->onBackDidPress = [weakSelf] { ... hide, then finishFlow ... };
//   container->onSwipeToBackDidOccur = [weakSelf] { ... finishFlow at once ... };
#include <functional>
#include <memory>

#include "ui/KSButtons.h"
#include "ui/KSContainerViewController.h"

namespace kestrune {

class KSDeviceDetailsContainerViewController : public KSSwipeToBackViewController {
public:
    KSDeviceDetailsContainerViewController() { setDebugName("KSDeviceDetailsContainerViewController"); }
    void viewDidLoad() override;

    std::function<void()> onBackDidPress;
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_; }

private:
    std::shared_ptr<KSBarButtonItem> backBarButtonItem_;
};

}  // namespace kestrune
