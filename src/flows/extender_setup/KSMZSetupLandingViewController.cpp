#include "flows/extender_setup/KSMZSetupLandingViewController.h"

#include "gateway/KSBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

KSMZSetupLandingViewController::~KSMZSetupLandingViewController() { removeObserver(); }

void KSMZSetupLandingViewController::viewDidLoad() {
    viewIsVisible_ = false;
    setTitle(KSCommonViewControllersFactory::localizedString("meshelSetupVCTitle"));
    std::weak_ptr<KSMZSetupLandingViewController> weak =
        std::static_pointer_cast<KSMZSetupLandingViewController>(shared_from_this());
    auto back = KSBarButtonItem::makeBack([weak] {
        if (auto self = weak.lock()) self->onBackDidPress();
    });
    back->setTitle(KSCommonViewControllersFactory::localizedString("txtBack"));
    navigationItem()->setLeftBarButtonItem(back);
    backBarButtonItem_ = back;
    if (viewModel) {
        viewModel->stateDidChangeHandler = [weak](std::uint64_t state) {
            if (auto self = weak.lock()) self->processStateChange(state);
        };
    }
}

void KSMZSetupLandingViewController::viewWillAppear(bool) {
    removeObserver();
    // Shown again while its flow is being torn down (the teardown dismisses what covered it): the coordinator is
    // gone and the landing asks nothing.
    if (delegate.expired()) return;
    // The application's notification comes from outside any flow: the read it asks for belongs to this one.
    auto self = std::static_pointer_cast<KSMZSetupLandingViewController>(shared_from_this());
    observerToken_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::Application::kDidBecomeActiveNotification, nullptr,
        ks_bindWeak(self, [](KSMZSetupLandingViewController& screen, const platform::Notification&) {
            if (screen.viewModel) screen.viewModel->requestTopologyWithLongDelay(false);
        }));
    if (!viewModel) return;
    // A swipe back that began and was abandoned stopped the request in viewWillDisappear without the screen ever
    // disappearing: with nothing shown yet (state none) it asks again although it still counts as visible.
    if (!viewIsVisible_ || viewModel->state() == KSMZSetupLandingStateNone) viewModel->requestTopologyWithLongDelay(false);
}

void KSMZSetupLandingViewController::viewDidAppear(bool) { viewIsVisible_ = true; }

void KSMZSetupLandingViewController::viewWillDisappear(bool) {
    if (viewModel) viewModel->cancelTopologyRequest();
    removeObserver();
}

void KSMZSetupLandingViewController::viewDidDisappear(bool) { viewIsVisible_ = false; }

void KSMZSetupLandingViewController::removeObserver() {
    if (observerToken_) platform::NotificationCenter::defaultCenter().removeObserver(observerToken_);
    observerToken_ = 0;
}

void KSMZSetupLandingViewController::processStateChange(std::uint64_t state) {
    auto owner = delegate.lock();
    auto child = owner ? owner->mzSetupGetChildViewControllerForState(state) : nullptr;
    if (!child) return;
    auto self = shared_from_this();
    ks_removeFromParent(childViewController());
    ks_addChildViewController(self, child);
    childViewController_ = child;
    if (auto navigation = navigationController()) navigation->view()->setNeedsLayout();
}

void KSMZSetupLandingViewController::onBackDidPress() {
    auto owner = delegate.lock();
    if (owner && owner->respondsToWizardNavigation(KSWizardNavigationCall::Back)) owner->wizardNavigationBackDidPress();
}

}  // namespace kestrune
