/*
 * Builds the Back item in viewDidLoad and turns appearance events into one shown flag.
 * viewWillAppear sets the flag, viewWillDisappear clears it only when the screen leaves its
 * parent, and setShown reports each real change once.
 */
#include "flows/device_list/details/KSDeviceDetailsContainerViewController.h"

#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSDeviceDetailsContainerViewController::viewDidLoad() {
    std::weak_ptr<KSDeviceDetailsContainerViewController> weakSelf =
        std::static_pointer_cast<KSDeviceDetailsContainerViewController>(shared_from_this());
    backBarButtonItem_ = KSBarButtonItem::make();
    backBarButtonItem_->setTitle(KSCommonViewControllersFactory::localizedString("txtBack"));
    // The action captures the screen weakly, so the item does not keep the screen alive. The
    // callback is copied before the call, so it survives if the handler reassigns onBackDidPress.
    backBarButtonItem_->setAction([weakSelf](platform::BarButtonItem&) {
        auto self = weakSelf.lock();
        if (self && self->onBackDidPress) {
            auto callback = self->onBackDidPress;
            callback();
        }
    });
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(backBarButtonItem_);
}

void KSDeviceDetailsContainerViewController::viewWillAppear(bool animated) {
    KSSwipeToBackViewController::viewWillAppear(animated);
    setShown(true);
}

void KSDeviceDetailsContainerViewController::viewWillDisappear(bool animated) {
    KSSwipeToBackViewController::viewWillDisappear(animated);
    if (isMovingFromParentViewController()) setShown(false);
}

void KSDeviceDetailsContainerViewController::setShown(bool shown) {
    // Repeated appearances, such as coming back from a step pushed on top, report nothing.
    if (shown == shown_) return;
    shown_ = shown;
    if (onShownDidChange) {
        auto callback = onShownDidChange;
        callback(shown);
    }
}

}  // namespace kestrune
