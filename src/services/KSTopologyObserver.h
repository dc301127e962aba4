#pragma once
// Polls the topology and reports each overview to a delegate: one cycle at once (or after one interval), then a
// new cycle refreshInterval seconds (5.0) after each successful answer, until an error or stop().
//
//   auto observer = std::make_shared<KSTopologyObserver>(connector);
//   observer->setName("node details");
//   observer->setDelegate(self);                       // held weakly
//   observer->startReceivingUpdates();                 // a cycle now, then every 5 s after each success
//   ...
//   observer->stop();                                  // before letting it go
//
// Order of one cycle: [will-perform] -> call -> success: overview stored, next timer armed, did-update;
// failure: state failed, did-receive-error, no timer -> [did-perform]. The bracketed calls are made only when
// the delegate answers true to respondsTo...(). Everything runs on the main thread.
//
// Traps:
// - A pending timer keeps the observer alive until it fires; call stop() when done with it.
// - After an error the observer stays silent (state failed) until started again; stop() leaves it failed.
// - A start or stop cancels the cycle in flight; its answer is never delivered.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "gateway/KSAsyncOperation.h"
#include "gateway/KSRequestResult.h"
#include "model/KSTopologyOverview.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/Timer.h"
#include "services/KSTopologyObserverState.h"

namespace kestrune {

class KSGatewayConnector;
class KSRequestTopology;

/// The delegate of a KSTopologyObserver. The will-perform and did-perform calls are optional: they are made
/// only when the matching respondsTo...() answers true.
class KSTopologyObserverProtocol {
public:
    virtual ~KSTopologyObserverProtocol() = default;
    virtual void topologyObserverDidUpdateWithTopologyOverview(const std::shared_ptr<KSTopologyOverview>& overview) = 0;
    virtual void topologyObserverDidReceiveError(KSUILayerError error) = 0;

    virtual bool respondsToTopologyObserverWillPerformTopologyRequest() const { return false; }
    virtual void topologyObserverWillPerformTopologyRequest() {}
    virtual bool respondsToTopologyObserverDidPerformTopologyRequest() const { return false; }
    virtual void topologyObserverDidPerformTopologyRequest() {}
};

/// One cycle of the observer: runs the topology call and reports through its three handlers.
class KSTopologyObserverOperation : public KSAsyncOperation {
public:
    using SuccessHandler = std::function<void(const std::shared_ptr<KSRequestTopology>& request)>;
    using FailureHandler = std::function<void(KSUILayerError error)>;
    using FinallyHandler = std::function<void()>;

    KSTopologyObserverOperation(std::shared_ptr<KSGatewayConnector> gatewayConnector, SuccessHandler onSuccess,
                                FailureHandler onFailure, FinallyHandler onFinally);
    void main() override;

    const std::shared_ptr<KSGatewayConnector>& gatewayConnector() const { return gatewayConnector_; }

private:
    const std::shared_ptr<KSGatewayConnector> gatewayConnector_;
    const SuccessHandler onSuccess_;
    const FailureHandler onFailure_;
    const FinallyHandler onFinally_;
};

class KSTopologyObserver : public std::enable_shared_from_this<KSTopologyObserver> {
public:
    explicit KSTopologyObserver(std::shared_ptr<KSGatewayConnector> gatewayConnector, double refreshInterval = 5.0);
    ~KSTopologyObserver();

    /// Skip true: the first cycle comes after one interval; false: at once. A running observer is stopped first.
    void startReceivingUpdatesBySkippingInitialRequest(bool skipInitialRequest);
    void startReceivingUpdates() { startReceivingUpdatesBySkippingInitialRequest(false); }
    /// One cycle at once and no polling after it.
    void requestTopologyOnce();
    /// Invalidates the timer and cancels the cycle in flight; running becomes idle, failed stays failed.
    void stop();

    /// Arms the next cycle refreshInterval seconds from now (replacing a pending one).
    void scheduleRequest();
    /// One cycle now.
    void requestTopology();

    const std::shared_ptr<KSGatewayConnector>& gatewayConnector() const { return gatewayConnector_; }
    platform::OperationQueue& operationQueue() { return operationQueue_; }
    double refreshInterval() const { return refreshInterval_; }
    KSTopologyObserverState state() const;
    KSUILayerError error() const;
    std::shared_ptr<KSTopologyOverview> topologyOverview() const;
    bool requestTopologyOnlyOnce() const;
    std::shared_ptr<platform::Timer> refreshTimer() const;
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::shared_ptr<KSTopologyObserverProtocol> delegate() const;
    void setDelegate(const std::shared_ptr<KSTopologyObserverProtocol>& delegate);

    /// "<name> : 0x..." (the class name when no name is set).
    std::string description() const;

private:
    void startCycle(bool onlyOnce, bool skipInitialRequest);
    void didSucceed(const std::shared_ptr<KSRequestTopology>& request);
    void didFail(KSUILayerError error);
    void didFinish();
    void invalidateTimer();

    const std::shared_ptr<KSGatewayConnector> gatewayConnector_;
    platform::OperationQueue operationQueue_;
    const double refreshInterval_;
    std::string name_;

    mutable std::recursive_mutex mutex_;
    KSTopologyObserverState state_ = KSTopologyObserverStateIdle;
    KSUILayerError error_ = KSUILayerErrorUnknown;
    std::shared_ptr<KSTopologyOverview> topologyOverview_;
    bool requestTopologyOnlyOnce_ = false;
    std::shared_ptr<platform::Timer> refreshTimer_;
    std::weak_ptr<KSTopologyObserverProtocol> delegate_;
};

}  // namespace kestrune
