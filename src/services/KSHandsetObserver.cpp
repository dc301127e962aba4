#include "services/KSHandsetObserver.h"

#include "gateway/KSBind.h"
#include "services/KSHandsetsDiscoverer.h"
#include "support/KSLogger.h"

namespace kestrune {

KSHandsetObserver::KSHandsetObserver(std::shared_ptr<KSGatewayConnector> gatewayConnector, double refreshInterval)
    : gatewayConnector_(std::move(gatewayConnector)), refreshInterval_(refreshInterval) {
    operationQueue_.setName("KSHandsetObserver operation queue");
    operationQueue_.setMaxConcurrentOperationCount(1);
}

KSHandsetObserver::~KSHandsetObserver() { stop(); }

void KSHandsetObserver::startReceivingUpdatesBySkippingInitialRequest(bool skipInitialRequest) {
    startRound(false, skipInitialRequest);
}

void KSHandsetObserver::requestHandsetOnce() { startRound(true, false); }

void KSHandsetObserver::startRound(bool onlyOnce, bool skipInitialRequest) {
    if (state() == KSTopologyObserverStateRunning) stop();
    {
        std::lock_guard lock(mutex_);
        state_ = KSTopologyObserverStateRunning;
        handsetOverview_.reset();
        error_ = KSUILayerErrorUnknown;
        requestHandsetOnlyOnce_ = onlyOnce;
    }
    KSLogDebug("%@: starting (only once: %@, skipping the first request: %@)", name_, onlyOnce, skipInitialRequest);
    if (skipInitialRequest) {
        scheduleRequest();
    } else {
        requestHandset();
    }
}

void KSHandsetObserver::invalidateTimer() {
    std::shared_ptr<platform::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        timer = std::move(refreshTimer_);
        refreshTimer_.reset();
    }
    if (timer) timer->invalidate();
}

void KSHandsetObserver::scheduleRequest() {
    invalidateTimer();
    auto self = shared_from_this();  // the pending timer holds the observer, within the flow it polls for
    auto timer = platform::Timer::scheduledTimer(refreshInterval_, false,
                                                 ks_bindScoped([self](platform::Timer&) { self->requestHandset(); }));
    std::lock_guard lock(mutex_);
    refreshTimer_ = std::move(timer);
}

void KSHandsetObserver::requestHandset() {
    invalidateTimer();
    operationQueue_.cancelAllOperations();
    auto weakSelf = weak_from_this();
    auto operation = std::make_shared<KSHandsetsDiscovererOperation>(
        gatewayConnector_,
        ks_bindWeak(weakSelf, [](KSHandsetObserver& self, std::vector<KSHandsetInformation> handsets) {
            self.didSucceed(std::move(handsets));
        }),
        ks_bindWeak(weakSelf, [](KSHandsetObserver& self, KSUILayerError error) { self.didFail(error); }));
    operation->setFinishOnCancel(true);
    operationQueue_.addOperation(operation);
}

void KSHandsetObserver::didSucceed(std::vector<KSHandsetInformation> handsets) {
    bool onlyOnce;
    {
        std::lock_guard lock(mutex_);
        handsetOverview_ = handsets;
        onlyOnce = requestHandsetOnlyOnce_;
    }
    if (!onlyOnce) scheduleRequest();  // the next round is armed before the delegate hears of this one
    if (auto d = delegate()) d->handsetObserverDidUpdateWithHandsetOverview(handsets);
}

void KSHandsetObserver::didFail(KSUILayerError error) {
    {
        std::lock_guard lock(mutex_);
        state_ = KSTopologyObserverStateFailed;
        error_ = error;
        handsetOverview_.reset();
    }
    KSLogDebug("%@: handset request failed: %@", name_, stringFromKSUILayerError(error));
    if (auto d = delegate()) d->handsetObserverDidReceiveError(error);
}

void KSHandsetObserver::stop() {
    invalidateTimer();
    operationQueue_.cancelAllOperations();
    std::lock_guard lock(mutex_);
    if (state_ == KSTopologyObserverStateRunning) state_ = KSTopologyObserverStateIdle;
}

KSTopologyObserverState KSHandsetObserver::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

KSUILayerError KSHandsetObserver::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::optional<std::vector<KSHandsetInformation>> KSHandsetObserver::handsetOverview() const {
    std::lock_guard lock(mutex_);
    return handsetOverview_;
}

bool KSHandsetObserver::requestHandsetOnlyOnce() const {
    std::lock_guard lock(mutex_);
    return requestHandsetOnlyOnce_;
}

std::shared_ptr<KSHandsetObserverProtocol> KSHandsetObserver::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void KSHandsetObserver::setDelegate(const std::shared_ptr<KSHandsetObserverProtocol>& delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

}  // namespace kestrune
