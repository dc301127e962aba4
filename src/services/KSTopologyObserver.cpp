/*
 * Polls the gateway topology on a timer and reports each answer to a weakly held delegate.
 * startCycle resets the stored results and either runs requestTopology at once or arms
 * scheduleRequest for one interval later. Each cycle is a KSTopologyObserverOperation on a serial
 * queue whose handlers call didSucceed or didFail, then didFinish. didSucceed stores the overview
 * and, unless only one cycle was asked for, arms the next timer; didFail records the error and
 * arms none, which ends the polling. State, error, overview, timer and delegate are shared under a
 * recursive mutex.
 */
#include "services/KSTopologyObserver.h"

#include <cstdio>

#include "gateway/KSBind.h"
#include "requests/common/KSRequestTopology.h"
#include "support/KSLogger.h"

namespace kestrune {

KSTopologyObserverOperation::KSTopologyObserverOperation(std::shared_ptr<KSGatewayConnector> gatewayConnector,
                                                         SuccessHandler onSuccess, FailureHandler onFailure,
                                                         FinallyHandler onFinally)
    : KSAsyncOperation("KSTopologyObserverOperation"),
      gatewayConnector_(std::move(gatewayConnector)),
      onSuccess_(std::move(onSuccess)),
      onFailure_(std::move(onFailure)),
      onFinally_(std::move(onFinally)) {
    setReady(true);
}

void KSTopologyObserverOperation::main() {
    auto request = std::make_shared<KSRequestTopology>(gatewayConnector_);
    std::weak_ptr<KSTopologyObserverOperation> weakSelf =
        std::static_pointer_cast<KSTopologyObserverOperation>(shared_from_this());
    // The job checks its own weak self first, so a job already released by the queue delivers
    // nothing.
    performRequest(request, [weakSelf, request](std::int64_t result) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (result == KSRequestResultSucceeded) {
            if (self->onSuccess_) self->onSuccess_(request);
        } else {
            if (self->onFailure_) self->onFailure_(uiLayerErrorFromRequestResult(result));
        }
        // The finally handler runs after either outcome and before finish(), so did-perform always
        // follows did-update or did-receive-error.
        if (self->onFinally_) self->onFinally_();
        self->finish();
    });
}

KSTopologyObserver::KSTopologyObserver(std::shared_ptr<KSGatewayConnector> gatewayConnector, double refreshInterval)
    : gatewayConnector_(std::move(gatewayConnector)), refreshInterval_(refreshInterval) {
    operationQueue_.setName("KSTopologyObserver operation queue");
    operationQueue_.setMaxConcurrentOperationCount(1);
}

// Runs stop(), so any timer is invalidated and a cycle still on the queue is cancelled.
KSTopologyObserver::~KSTopologyObserver() { stop(); }

void KSTopologyObserver::startReceivingUpdatesBySkippingInitialRequest(bool skipInitialRequest) {
    startCycle(false, skipInitialRequest);
}

// After a success in only-once mode no timer is armed, and the state stays running until stop() or
// a failure changes it.
void KSTopologyObserver::requestTopologyOnce() { startCycle(true, false); }

void KSTopologyObserver::startCycle(bool onlyOnce, bool skipInitialRequest) {
    // Restarting a running observer first drops its timer and cancels the cycle in flight, so an
    // old answer cannot land in the new run.
    if (state() == KSTopologyObserverStateRunning) stop();
    {
        std::lock_guard lock(mutex_);
        state_ = KSTopologyObserverStateRunning;
        topologyOverview_.reset();
        // The overview and error are cleared at each start, so readers never see the previous
        // run's result.
        error_ = KSUILayerErrorUnknown;
        requestTopologyOnlyOnce_ = onlyOnce;
    }
    KSLogDebug("%@: starting (only once: %@, skipping the first request: %@)", description(), onlyOnce,
               skipInitialRequest);
    if (skipInitialRequest) {
        scheduleRequest();
    } else {
        requestTopology();
    }
}

void KSTopologyObserver::invalidateTimer() {
    // The timer is moved out under the lock and invalidated only after the lock is released, so
    // invalidate() never runs with the mutex held.
    std::shared_ptr<platform::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        timer = std::move(refreshTimer_);
        refreshTimer_.reset();
    }
    if (timer) timer->invalidate();
}

void KSTopologyObserver::scheduleRequest() {
    invalidateTimer();
    // The pending timer holds the observer until it fires or is invalidated; the next poll belongs to the flow the
    // observer polls for, and none comes once that flow has ended.
    auto self = shared_from_this();
    // With the repeat argument false, only a success re-arms the timer through didSucceed, so
    // polling continues only while answers keep succeeding.
    auto timer = platform::Timer::scheduledTimer(refreshInterval_, false,
                                                 ks_bindScoped([self](platform::Timer&) { self->requestTopology(); }));
    std::lock_guard lock(mutex_);
    refreshTimer_ = std::move(timer);
}

void KSTopologyObserver::requestTopology() {
    invalidateTimer();
    // Cancelling any queued or running cycle first leaves this one as the only cycle on the serial
    // queue.
    operationQueue_.cancelAllOperations();
    if (auto d = delegate(); d && d->respondsToTopologyObserverWillPerformTopologyRequest()) {
        d->topologyObserverWillPerformTopologyRequest();
    }
    // The three handlers are bound through a weak reference, so the queued job itself does not
    // keep the observer alive.
    auto weakSelf = weak_from_this();
    auto operation = std::make_shared<KSTopologyObserverOperation>(
        gatewayConnector_,
        ks_bindWeak(weakSelf, [](KSTopologyObserver& self, const std::shared_ptr<KSRequestTopology>& request) {
            self.didSucceed(request);
        }),
        ks_bindWeak(weakSelf, [](KSTopologyObserver& self, KSUILayerError error) { self.didFail(error); }),
        ks_bindWeak(weakSelf, [](KSTopologyObserver& self) { self.didFinish(); }));
    operation->setFinishOnCancel(true);
    operationQueue_.addOperation(operation);
}

void KSTopologyObserver::didSucceed(const std::shared_ptr<KSRequestTopology>& request) {
    auto overview = std::make_shared<KSTopologyOverview>(request);
    bool onlyOnce;
    {
        std::lock_guard lock(mutex_);
        topologyOverview_ = overview;
        onlyOnce = requestTopologyOnlyOnce_;
    }
    if (!onlyOnce) scheduleRequest();  // the next cycle is armed before the delegate hears of this one
    if (auto d = delegate()) d->topologyObserverDidUpdateWithTopologyOverview(overview);
}

void KSTopologyObserver::didFail(KSUILayerError error) {
    {
        std::lock_guard lock(mutex_);
        // No timer is armed on this path, so polling ends here; clearing the overview makes
        // topologyOverview() answer null until the next success.
        state_ = KSTopologyObserverStateFailed;
        error_ = error;
        topologyOverview_.reset();
    }
    KSLogDebug("%@: topology request failed: %@", description(), stringFromKSUILayerError(error));
    if (auto d = delegate()) d->topologyObserverDidReceiveError(error);
}

void KSTopologyObserver::didFinish() {
    if (auto d = delegate(); d && d->respondsToTopologyObserverDidPerformTopologyRequest()) {
        d->topologyObserverDidPerformTopologyRequest();
    }
}

void KSTopologyObserver::stop() {
    invalidateTimer();
    operationQueue_.cancelAllOperations();
    std::lock_guard lock(mutex_);
    if (state_ == KSTopologyObserverStateRunning) state_ = KSTopologyObserverStateIdle;
}

KSTopologyObserverState KSTopologyObserver::state() const {
    // Each accessor copies its field under the recursive mutex, which lets a method that already
    // holds the lock call it again.
    std::lock_guard lock(mutex_);
    return state_;
}

KSUILayerError KSTopologyObserver::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::shared_ptr<KSTopologyOverview> KSTopologyObserver::topologyOverview() const {
    std::lock_guard lock(mutex_);
    return topologyOverview_;
}

bool KSTopologyObserver::requestTopologyOnlyOnce() const {
    std::lock_guard lock(mutex_);
    return requestTopologyOnlyOnce_;
}

std::shared_ptr<platform::Timer> KSTopologyObserver::refreshTimer() const {
    std::lock_guard lock(mutex_);
    return refreshTimer_;
}

std::shared_ptr<KSTopologyObserverProtocol> KSTopologyObserver::delegate() const {
    std::lock_guard lock(mutex_);
    // The delegate is held weakly; once it has been released this answers null, and every
    // notification is then skipped.
    return delegate_.lock();
}

void KSTopologyObserver::setDelegate(const std::shared_ptr<KSTopologyObserverProtocol>& delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

std::string KSTopologyObserver::description() const {
    // The address is formatted with %p into a fixed 32-byte buffer; snprintf truncates rather than
    // writing past it.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return KSFormat("%@ : %@", name_.empty() ? std::string("KSTopologyObserver") : name_, address);
}

}  // namespace kestrune
