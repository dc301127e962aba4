#include "flows/device_list/details/KSDetailsConnectionLost.h"

#include "gateway/KSFlowScope.h"
#include "platform/ui/NavigationController.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSViewPresenterFactory.h"

namespace kestrune {

namespace {

/// Drops the owner's children, then closes the details screen through the step's presenter, with the screens its
/// launch put over it (a child step's screen, what it presents); another launch's screens stay.
void closeDetails(const std::weak_ptr<KSBaseCoordinator>& weakOwner, const std::weak_ptr<platform::ViewController>& weakScreen,
                  const std::shared_ptr<KSViewPresenterProtocol>& presenter, const std::function<void()>& then) {
    auto owner = weakOwner.lock();
    auto screen = weakScreen.lock();
    if (!owner || !screen) return;
    for (const auto& child : owner->childCoordinators()) owner->removeChildCoordinator(child);
    presenter->hideViewController(screen, true, then);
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
    // The overlay works for the details' launch, whatever the navigation controller's owner.
    std::shared_ptr<platform::ViewController> host = detailsScreen;
    if (auto nav = detailsScreen->navigationController()) host = nav;
    KSOverlayErrorCoordinator::runAsChild(owner, descriptor, host, std::string(kAnalyticsState),
                                          KSFlowScope::ofScreen(detailsScreen.get()));
}

}  // namespace kestrune
