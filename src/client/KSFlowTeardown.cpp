#include "client/KSFlowTeardown.h"

#include <algorithm>

#include "gateway/KSBind.h"
#include "gateway/KSFlowScope.h"
#include "platform/ui/NavigationController.h"
#include "services/KSDeviceIconsCache.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

KSFlowTeardown::KSFlowTeardown(std::weak_ptr<KSClient> client, std::shared_ptr<KSFlowScope> scope,
                               std::weak_ptr<platform::NavigationController> navigation,
                               std::weak_ptr<platform::ViewController> remembered,
                               std::function<void()> completionHandler)
    : client_(std::move(client)),
      scope_(scope ? std::move(scope) : std::make_shared<KSFlowScope>()),
      navigation_(std::move(navigation)),
      remembered_(std::move(remembered)),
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
        scope_->announceWillEnd();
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

bool KSFlowTeardown::isThisFlows(const std::shared_ptr<platform::ViewController>& presented) const {
    // A screen of no launch is the host's own: every screen a flow presents works for its launch.
    auto owner = KSFlowScope::ofScreen(presented.get());
    return owner && owner == scope_;
}

void KSFlowTeardown::dismissAndPop() {
    // Entered in the ending scope: what the flow's screens do as they leave belongs to the ending flow.
    auto navigation = navigation_.lock();
    auto presented = navigation ? navigation->presentedViewController() : nullptr;
    // A screen of another launch presented over the host's navigation controller (this flow went under it, or it
    // came later) stays up.
    if (!presented || !isThisFlows(presented)) return leaveTheStack();
    auto done = std::make_shared<bool>(false);
    auto leave = ks_bindWeak(weak_from_this(), [done](KSFlowTeardown& self) {
        *done = true;
        self.leaveTheStack();
    });
    navigation->dismiss(false, leave);
    // Refused after all (nothing is being dismissed): the host still hears that the flow ended.
    if (!*done && !presented->isBeingDismissed()) leave();
}

void KSFlowTeardown::leaveTheStack() {
    auto navigation = navigation_.lock();
    if (navigation) {
        KSFlowScope::Entered entered(scope_);
        auto stack = navigation->viewControllers();
        const auto remembered = remembered_.lock();
        const auto rememberedAt = std::find(stack.begin(), stack.end(), remembered);
        const bool rememberedOnStack = remembered && rememberedAt != stack.end();
        const auto above = rememberedOnStack ? rememberedAt - stack.begin() : static_cast<std::ptrdiff_t>(stack.size());
        platform::NavigationController::Stack keep;
        for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(stack.size()); ++i) {
            auto owner = KSFlowScope::ofScreen(stack[i].get());
            if (owner == scope_) continue;  // this flow's
            // Above the host's screen only what another running launch shows stays (a newer flow's screens, an
            // older flow's pushed while this one ran).
            if (i > above && (!owner || owner->isClosed())) continue;
            keep.push_back(stack[i]);
        }
        if (keep != stack) navigation->setViewControllers(std::move(keep), false);
    }
    closeTheFlow();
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
