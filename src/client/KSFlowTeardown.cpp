#include "client/KSFlowTeardown.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "services/KSDeviceIconsCache.h"
#include "support/KSAnalytics.h"
#include "support/KSLogger.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewControllerExtensions.h"

namespace kestrune {

KSFlowTeardown::KSFlowTeardown(std::weak_ptr<KSClient> client, KSClientFlow flow, std::uint64_t requests,
                               std::weak_ptr<platform::NavigationController> navigation,
                               std::weak_ptr<platform::ViewController> remembered,
                               std::function<void()> completionHandler)
    : client_(std::move(client)),
      flow_(flow),
      requests_(requests),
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
    // A change the user made just before (a brightness still in its wait) leaves now, while flow requests
    // are open; the host hears of the end once it has answered.
    platform::NotificationCenter::defaultCenter().post(kKSFlowWillEndNotification);
    KSAnalytics::sharedInstance()->reset();
    KSAnalytics::sharedInstance()->suspend();
    if (auto client = client_.lock()) stopTheFlow(*client);
    leaveTheScreens();
}

void KSFlowTeardown::stopTheFlow(KSClient& client) {
    client.services()->deviceIconsCache()->resetCache();
    auto connector = client.services()->gatewayConnector();
    connector->stopWLANMonitoring();
    connector->endFlowReads(requests_);
    client.takeOutOfSlot(flow_, this);  // the root coordinator goes: nothing of the flow starts again
}

void KSFlowTeardown::leaveTheScreens() {
    auto navigation = navigation_.lock();
    if (!navigation) return closeTheFlow();
    auto self = shared_from_this();
    ks_performWhenPresentationsEnd(navigation, [self] {
        auto navigation = self->navigation_.lock();
        auto popBack = [self] {
            auto navigation = self->navigation_.lock();
            auto remembered = self->remembered_.lock();
            if (navigation && remembered) navigation->popToViewController(remembered, false);
            self->closeTheFlow();
        };
        auto presented = navigation ? navigation->presentedViewController() : nullptr;
        if (!presented) return popBack();
        auto done = std::make_shared<bool>(false);
        navigation->dismiss(false, [done, popBack] {
            *done = true;
            popBack();
        });
        // Refused after all (nothing is being dismissed): the host still hears that the flow ended.
        if (!*done && !presented->isBeingDismissed()) popBack();
    });
}

void KSFlowTeardown::closeTheFlow() {
    auto client = client_.lock();
    if (!client) return tellTheHost();
    auto connector = client->services()->gatewayConnector();
    auto self = shared_from_this();
    // Changes on their way (and jobs about to send one) are answered, and cancelled reads have ended, first;
    // then nothing more of the flow goes.
    connector->performWhenFlowRequestsEnd(requests_, [self, connector] {
        connector->closeFlowRequests(self->requests_);
        self->tellTheHost();
    });
}

void KSFlowTeardown::tellTheHost() {
    auto completion = std::move(completionHandler_);
    completionHandler_ = nullptr;
    if (completion) completion();
}

}  // namespace kestrune
