#pragma once
// Polls the handset list for the handset details screen: one round at once (or after one interval), then a
// new round refreshInterval seconds (5.0) after each successful answer, until an error or stop().
//
//   auto observer = std::make_shared<KSHandsetObserver>(connector);
//   observer->setDelegate(self);                 // held weakly
//   observer->startReceivingUpdates();
//   ...
//   observer->stop();                            // before letting it go
//
// One round: success -> list stored, next timer armed, then did-update; failure -> state failed, list cleared,
// did-receive-error, no timer. Everything on the main thread.
//
// Traps: a pending timer keeps the observer alive until it fires: call stop() when done. After an error the
// observer stays silent until started again; a start clears the error and the list. A start, stop or new round
// cancels the round in flight; its answer is never delivered.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gateway/KSRequestResult.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/Timer.h"
#include "services/KSHandsetInformation.h"
#include "services/KSTopologyObserverState.h"

namespace kestrune {

class KSGatewayConnector;

class KSHandsetObserverProtocol {
public:
    virtual ~KSHandsetObserverProtocol() = default;
    virtual void handsetObserverDidUpdateWithHandsetOverview(const std::vector<KSHandsetInformation>& handsets) = 0;
    virtual void handsetObserverDidReceiveError(KSUILayerError error) = 0;
};

class KSHandsetObserver : public std::enable_shared_from_this<KSHandsetObserver> {
public:
    explicit KSHandsetObserver(std::shared_ptr<KSGatewayConnector> gatewayConnector, double refreshInterval = 5.0);
    ~KSHandsetObserver();

    void startReceivingUpdatesBySkippingInitialRequest(bool skipInitialRequest);
    void startReceivingUpdates() { startReceivingUpdatesBySkippingInitialRequest(false); }
    /// One round at once and no polling after it.
    void requestHandsetOnce();
    /// Invalidates the timer and cancels the round in flight; running becomes idle, failed stays failed.
    void stop();

    void scheduleRequest();
    void requestHandset();

    double refreshInterval() const { return refreshInterval_; }
    KSTopologyObserverState state() const;
    KSUILayerError error() const;
    std::optional<std::vector<KSHandsetInformation>> handsetOverview() const;
    bool requestHandsetOnlyOnce() const;
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::shared_ptr<KSHandsetObserverProtocol> delegate() const;
    void setDelegate(const std::shared_ptr<KSHandsetObserverProtocol>& delegate);

private:
    void startRound(bool onlyOnce, bool skipInitialRequest);
    void didSucceed(std::vector<KSHandsetInformation> handsets);
    void didFail(KSUILayerError error);
    void invalidateTimer();

    const std::shared_ptr<KSGatewayConnector> gatewayConnector_;
    platform::OperationQueue operationQueue_;
    const double refreshInterval_;
    std::string name_ = "KSHandsetObserver";

    mutable std::recursive_mutex mutex_;
    KSTopologyObserverState state_ = KSTopologyObserverStateIdle;
    KSUILayerError error_ = KSUILayerErrorUnknown;
    std::optional<std::vector<KSHandsetInformation>> handsetOverview_;
    bool requestHandsetOnlyOnce_ = false;
    std::shared_ptr<platform::Timer> refreshTimer_;
    std::weak_ptr<KSHandsetObserverProtocol> delegate_;
};

}  // namespace kestrune
