#include "client/KSFlowTeardown.h"

#include "gateway/KSBind.h"
#include "gateway/KSFlowScope.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "services/KSDeviceIconsCache.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

KSFlowTeardown::KSFlowTeardown(std::weak_ptr<KSClient> client, std::shared_ptr<KSFlowScope> scope,
                               std::weak_ptr<KSFlowScope> launchedOver,
                               std::weak_ptr<platform::NavigationController> navigation,
                               std::weak_ptr<platform::ViewController> remembered,
                               std::weak_ptr<platform::ViewController> presentedAtLaunch,
                               std::function<void()> completionHandler)
    : client_(std::move(client)),
      scope_(scope ? std::move(scope) : std::make_shared<KSFlowScope>()),
      launchedOver_(std::move(launchedOver)),
      navigation_(std::move(navigation)),
      remembered_(std::move(remembered)),
      presentedAtLaunch_(std::move(presentedAtLaunch)),
      completionHandler_(std::move(completionHandler)) {}

void KSFlowTeardown::run() {
    if (started_) {
        KSLogDebug("The flow is already ending");
        return;
    }
    started_ = true;
    auto self = shared_from_this();  // the slot that holds us is emptied below
    auto client = client_.lock();
    {
        KSFlowScope::Entered entered(scope_);
        // A change the user confirmed just before (a brightness or a name still in its wait) leaves now, while the
        // scope is open; the host hears of the end once it has answered.
        platform::NotificationCenter::defaultCenter().post(kKSFlowWillEndNotification, scope_.get());
        KSAnalytics::sharedInstance()->reset();
        scope_->endReads();
        if (!client) {
            // Nothing is left to tear down, nor to keep this teardown alive while it would wait.
            scope_->close();
            return tellTheHost();
        }
        client->keepEnding(self);
        stopTheFlow(*client);
    }
    leaveTheScreens();
}

void KSFlowTeardown::stopTheFlow(KSClient& client) {
    // The root coordinator goes: nothing of the flow starts again.
    if (client.takeOutOfSlot(this)) return;  // an older flow runs on: its icons and monitoring stay
    client.services()->deviceIconsCache()->resetCache();
    client.services()->gatewayConnector()->stopWLANMonitoring();
}

void KSFlowTeardown::leaveTheScreens() {
    auto navigation = navigation_.lock();
    if (!navigation) return closeTheFlow();
    // A running screen change holds this wait until it ends: the wait holds the teardown weakly (the client keeps
    // it alive meanwhile), and runs in the ending scope, which only this teardown closes.
    KSFlowScope::Entered entered(scope_);
    ks_performWhenPresentationsEnd(navigation, ks_bindWeak(weak_from_this(), [](KSFlowTeardown& self) {
        self.dismissAndPop();
    }));
}

void KSFlowTeardown::dismissAndPop() {
    // Entered in the ending scope: what the flow's screens do as they leave belongs to the ending flow.
    auto navigation = navigation_.lock();
    auto popBack = ks_bindWeak(weak_from_this(), [](KSFlowTeardown& self) {
        auto navigation = self.navigation_.lock();
        auto remembered = self.remembered_.lock();
        if (navigation && remembered) {
            // The screen brought back is the older flow's, when this one was launched over a flow still running.
            auto older = self.launchedOver_.lock();
            KSFlowScope::Entered entered(older && older->isOpen() ? older : self.scope_);
            navigation->popToViewController(remembered, false);
        }
        self.closeTheFlow();
    });
    auto presented = navigation ? navigation->presentedViewController() : nullptr;
    // What was presented when this flow was launched belongs to the older flow this one was pushed under.
    if (!presented || presented == presentedAtLaunch_.lock()) return popBack();
    auto done = std::make_shared<bool>(false);
    navigation->dismiss(false, [done, popBack] {
        *done = true;
        popBack();
    });
    // Refused after all (nothing is being dismissed): the host still hears that the flow ended.
    if (!*done && !presented->isBeingDismissed()) popBack();
}

void KSFlowTeardown::closeTheFlow() {
    // Changes on their way (and jobs about to send one) are answered, and cancelled reads have ended, first;
    // then nothing more of the flow goes.
    KSFlowScope::Entered entered(scope_);
    scope_->performWhenRequestsEnd(ks_bindWeak(weak_from_this(), [](KSFlowTeardown& self) {
        self.scope_->close();
        self.tellTheHost();
    }));
}

void KSFlowTeardown::tellTheHost() {
    auto self = shared_from_this();
    auto completion = std::move(completionHandler_);
    completionHandler_ = nullptr;
    if (completion) completion();
    if (auto client = client_.lock()) client->endedTeardown(this);
}

}  // namespace kestrune
