#include "flows/booster/KSHXLandingViewController.h"

#include "gateway/KSBind.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

KSHXLandingViewController::~KSHXLandingViewController() { removeObserver(); }

void KSHXLandingViewController::viewDidLoad() {
    viewIsVisible_ = false;
    setTitle(KSCommonViewControllersFactory::localizedString("txtLblbSkyrel"));
    std::weak_ptr<KSHXLandingViewController> weak =
        std::static_pointer_cast<KSHXLandingViewController>(shared_from_this());
    auto back = KSBarButtonItem::makeBack([weak] {
        if (auto self = weak.lock()) self->onBackDidPress();
    });
    back->setTitle(KSCommonViewControllersFactory::localizedString("txtBack"));
    navigationItem()->setLeftBarButtonItem(back);
    backBarButtonItem_ = back;
}

void KSHXLandingViewController::viewWillAppear(bool) {
    removeObserver();
    // The application's notification comes from outside any flow: the check it asks for belongs to this screen's.
    std::weak_ptr<KSHXLandingViewController> weak =
        std::static_pointer_cast<KSHXLandingViewController>(shared_from_this());
    observerToken_ = platform::NotificationCenter::defaultCenter().addObserver(
        platform::Application::kDidBecomeActiveNotification, nullptr,
        ks_bindWeak(weak, [](KSHXLandingViewController& self, const platform::Notification&) {
            if (auto d = self.delegate.lock()) d->checkSkyrelConfiguration();
        }));
    auto d = delegate.lock();
    if (!d) return;
    if (!viewIsVisible_) {
        d->checkSkyrelConfiguration();
    } else {
        // Back without having gone (a back swipe abandoned): what the disappearance cancelled runs again.
        d->resumeSkyrelConfigurationChecking();
    }
}

void KSHXLandingViewController::viewDidAppear(bool) { viewIsVisible_ = true; }

void KSHXLandingViewController::viewWillDisappear(bool) {
    if (auto d = delegate.lock()) d->cancelSkyrelConfigurationChecking();
    removeObserver();
}

void KSHXLandingViewController::viewDidDisappear(bool) { viewIsVisible_ = false; }

void KSHXLandingViewController::removeObserver() {
    if (observerToken_) platform::NotificationCenter::defaultCenter().removeObserver(observerToken_);
    observerToken_ = 0;
}

void KSHXLandingViewController::showChildViewController(const std::shared_ptr<platform::ViewController>& child) {
    ks_removeFromParent(childViewController());
    ks_addChildViewController(shared_from_this(), child);
    childViewController_ = child;
    if (auto navigation = navigationController()) navigation->view()->setNeedsLayout();
}

void KSHXLandingViewController::onBackDidPress() {
    if (auto d = delegate.lock()) d->backBarButtonItemDidPress();
}

}  // namespace kestrune
