#include "flows/device_list/details/KSDetailsConnectionLost.h"

#include "platform/ui/NavigationController.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

namespace {

/// Drops the owner's children, closes what the navigation controller presents, pops back to the details
/// screen, then hides it through the step's presenter.
void closeDetails(const std::weak_ptr<KSBaseCoordinator>& weakOwner, const std::weak_ptr<platform::ViewController>& weakScreen,
                  const std::shared_ptr<KSViewPresenterProtocol>& presenter, const std::function<void()>& then) {
    auto owner = weakOwner.lock();
    auto screen = weakScreen.lock();
    if (!owner || !screen) return;
    for (const auto& child : owner->childCoordinators()) owner->removeChildCoordinator(child);
    auto popDetails = [weakScreen, presenter, then] {
        auto screen = weakScreen.lock();
        if (!screen) return;
        auto nav = screen->navigationController();
        if (nav && nav->topViewController() != screen) nav->popToViewController(screen, false);
        presenter->hideViewControllerAnimated(true, then);
    };
    auto nav = screen->navigationController();
    if (nav && nav->presentedViewController()) {
        nav->dismiss(false, popDetails);
    } else {
        popDetails();
    }
}

}  // namespace

void KSDetailsConnectionLost::show(KSBaseCoordinator& owner, const std::shared_ptr<platform::ViewController>& detailsScreen,
                                   const std::shared_ptr<KSViewPresenterProtocol>& presenter, std::function<void()> then) {
    if (!detailsScreen || !presenter) return;
    const auto text = [](const char* key) { return KSCommonViewControllersFactory::localizedString(key); };
    auto descriptor = KSErrorScreenDescriptor::descriptorWithTitle(text("deviceDetailsConnectionLostTitle"),
                                                                   text("deviceDetailsConnectionLostDetails"));
    std::weak_ptr<KSBaseCoordinator> weakOwner = owner.shared_from_this();
    std::weak_ptr<platform::ViewController> weakScreen = detailsScreen;
    descriptor->addAction(KSErrorScreenAction::actionWithTitle(text("txtOk"), 0, [weakOwner, weakScreen, presenter, then] {
        if (!weakOwner.lock()) return;
        KSAnalytics::sharedInstance()->reportAction("OK", std::string(kAnalyticsState));
        closeDetails(weakOwner, weakScreen, presenter, then);
    }));
    // Over whatever the details have pushed on top, once nothing is presented there (a loader, a question, a
    // page): a loader under it could no longer go when its work answers.
    std::shared_ptr<platform::ViewController> host = detailsScreen;
    if (auto nav = detailsScreen->navigationController()) host = nav;
    KSOverlayErrorCoordinator::runAsChild(owner, descriptor, host, std::string(kAnalyticsState));
}

}  // namespace kestrune
