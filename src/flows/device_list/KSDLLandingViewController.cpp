/*
 * Runs the landing screen's lifecycle around its view model. viewDidLoad builds the back and
 * grouping bar items, whose actions reach the model through weak references. viewWillAppear
 * registers an observer for the application becoming active, and that observer refreshes the
 * model. viewIsVisible_ is set only in viewDidAppear and cleared in viewDidDisappear, so
 * viewWillAppear can tell a first appearance from a return after a back swipe that was given up.
 * viewWillDisappear cancels the running refresh and drops the observer, and the destructor drops
 * it as well.
 */
#include "flows/device_list/KSDLLandingViewController.h"

#include "gateway/KSBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

KSDLLandingViewController::~KSDLLandingViewController() { removeObserver(); }

void KSDLLandingViewController::viewDidLoad() {
    // Starts as not visible, so the first viewWillAppear always starts a full refresh.
    viewIsVisible_ = false;
    setTitle(KSCommonViewControllersFactory::localizedString("deviceListVCTitle"));
    // The bar item closures hold the screen weakly, so the navigation item cannot keep it alive;
    // shared_from_this needs the screen to be owned by a shared_ptr.
    std::weak_ptr<KSDLLandingViewController> weak =
        std::static_pointer_cast<KSDLLandingViewController>(shared_from_this());
    auto back = KSBarButtonItem::makeBack([weak] {
        if (auto self = weak.lock()) self->onBackDidPress();
    });
    back->setTitle(KSCommonViewControllersFactory::localizedString("txtBack"));
    auto grouping = platform::BarButtonItem::make(
        KSCommonViewControllersFactory::localizedString("deviceListGroupingButton"),
        [weak](platform::BarButtonItem&) {
            if (auto self = weak.lock()) self->onGroupingDidPress();
        });
    grouping->setAccessibilityIdentifier("groupingBarButtonItem");
    navigationItem()->setLeftBarButtonItem(back);
    navigationItem()->setRightBarButtonItem(grouping);
    backBarButtonItem_ = back;
    groupingBarButtonItem_ = grouping;
    // At load time the model is usually missing or not yet loaded, so the grouping item normally
    // starts disabled.
    updateNavBarButtonsState();
}

void KSDLLandingViewController::viewWillAppear(bool) {
    // Dropping any earlier observer first keeps a second viewWillAppear without a disappearance
    // from registering twice.
    removeObserver();
    std::weak_ptr<KSDLLandingViewController> weak =
        std::static_pointer_cast<KSDLLandingViewController>(shared_from_this());
    observerToken_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::Application::kDidBecomeActiveNotification, nullptr,
        ks_bindWeak(weak, [](KSDLLandingViewController& self, const platform::Notification&) {
            if (self.viewModel) self.viewModel->refreshDeviceList();
        }));
    // A back swipe given up half way brings the screen back without viewDidDisappear: viewIsVisible is still
    // set, but the refresh its start cancelled has to run again, or the loader would stay for good.
    if (viewModel && (!viewIsVisible_ || viewModel->refreshInterrupted())) viewModel->refreshDeviceList();
}

void KSDLLandingViewController::viewDidAppear(bool) { viewIsVisible_ = true; }

void KSDLLandingViewController::viewWillDisappear(bool) {
    // Cancelling while loading marks the model's refresh as interrupted, and the next
    // viewWillAppear checks that mark.
    if (viewModel) viewModel->cancelRefreshOperation();
    removeObserver();
}

void KSDLLandingViewController::viewDidDisappear(bool) { viewIsVisible_ = false; }

void KSDLLandingViewController::removeObserver() {
    if (observerToken_) platform::NotificationCenter::defaultCenter().removeObserver(observerToken_);
    // A token of 0 means no observer is registered, so repeated calls and the destructor do not
    // remove it twice.
    observerToken_ = 0;
}

void KSDLLandingViewController::showChildViewController(const std::shared_ptr<platform::ViewController>& child) {
    // setState stores the new state before calling its handler, so this already sees the new
    // state: for state 2 (loaded) the grouping item becomes enabled.
    updateNavBarButtonsState();
    ks_removeFromParent(childViewController());
    auto self = shared_from_this();
    ks_addChildViewController(self, child);
    childViewController_ = child;
    // The navigation controller's view is laid out again so the new child gets its frame.
    if (auto navigation = navigationController()) navigation->view()->setNeedsLayout();
}

void KSDLLandingViewController::updateNavBarButtonsState() {
    if (auto grouping = groupingBarButtonItem())
        grouping->setEnabled(viewModel && viewModel->state() == KSDLLandingStateLoaded);
}

void KSDLLandingViewController::onBackDidPress() {
    if (viewModel && viewModel->onBackDidPress) viewModel->onBackDidPress();
}

void KSDLLandingViewController::onGroupingDidPress() {
    // The action is reported with the state "DeviceList" even when no model or callback is there
    // to handle it.
    KSAnalytics::sharedInstance()->reportAction(std::string("ChangeGrouping"), analyticsState());
    if (viewModel && viewModel->onGroupingDidPress) viewModel->onGroupingDidPress();
}

}  // namespace kestrune
