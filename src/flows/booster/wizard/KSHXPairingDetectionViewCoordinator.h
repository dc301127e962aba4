#pragma once
// Pairing detection at the end of the booster installation wizard: a progress overlay over the step's screen
// while the booster presence is asked at once and then every 5 s of counted time, up to 120 s. Counted time
// leaves out the time the presence reads take. It ends with the success screen (Next: Paired), the time-out
// screen (OK: TimedOut the first time, Restart: RestartInstallation once the step has seen a time-out) or the
// network error screen (Try again starts over with the count at 0; Open settings keeps the screen; Cancel:
// Cancelled).
//
//   auto detection = std::make_shared<KSHXPairingDetectionViewCoordinator>(
//       KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(stepScreen),
//       KSHXPairingConnectionTypeWLAN, pairingDidTimeout, services);
//   detection->finishFlow = [weakStep, weakDetection](std::uint64_t result) { ... };
//   addChildCoordinator(detection); detection->start();
//
// Traps: finishFlow is called once, after the screen that ended detection has been hidden; the coordinator
// does not remove itself. Once it is gone (the flow torn down), no timer, read or delay of it does anything:
// stop() (also run by the destructor) ends the polling for good and cancels the presence read on its way. The
// detection's work is one KSCancelToken, which tracks the presence read and which stop() cancels; every timer,
// answer and delay is bound to it (and runs in the flow's scope of the moment it was armed).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/KSServicesProvider.h"
#include "gateway/KSBind.h"
#include "gateway/KSCancelToken.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSRequestResult.h"
#include "platform/foundation/Timer.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSStatusViewControllers.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

enum KSHXPairingConnectionType : std::uint64_t {
    KSHXPairingConnectionTypeEthernet = 0,
    KSHXPairingConnectionTypeWLAN = 1,
};

enum KSHXPairingDetectionResult : std::uint64_t {
    KSHXPairingDetectionResultPaired = 0,
    KSHXPairingDetectionResultCancelled = 1,
    KSHXPairingDetectionResultTimedOut = 2,
    KSHXPairingDetectionResultRestartInstallation = 3,
};

class KSHXPairingDetectionViewCoordinator : public KSBaseCoordinator {
public:
    static constexpr double kPollingInterval = 5.0;
    static constexpr double kMaximumCountedTime = 120.0;
    static constexpr double kSuccessDisplayDelay = 1.0;

    KSHXPairingDetectionViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                        KSHXPairingConnectionType connectionType, bool didTimeOutBefore,
                                        std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)), connectionType(connectionType),
          timeoutBefore(didTimeOutBefore) {}
    ~KSHXPairingDetectionViewCoordinator() override;

    void start() override;
    /// Ends the polling for good: the pending timer is invalidated and later answers are ignored.
    void stop();

    void showProgressAndInitiateDetection();
    void detectBooster();
    void schedulePolling();
    void onTimer();
    void processSuccessfulDetecting();
    void processTimeout();
    void processNetworkError(KSUILayerError error);
    void showErrorWithDescriptor(const std::shared_ptr<KSErrorScreenDescriptor>& descriptor,
                                 const std::string& analyticsState);
    std::shared_ptr<KSErrorScreenDescriptor> errorDescriptorForTimeoutWithAnalyticsState(const std::string& state);
    std::shared_ptr<KSErrorScreenDescriptor> errorDescriptorForUILayerError(KSUILayerError error,
                                                                            const std::string& state);

    std::string analyticsStateForProgress() const;
    std::string analyticsStateForPairingSuccessful() const;
    std::string analyticsStateForTimeout() const;
    static std::string analyticsStateForNetworkError(KSUILayerError error);

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    const KSHXPairingConnectionType connectionType;
    const bool timeoutBefore;
    std::function<void(std::uint64_t)> finishFlow;

    double elapsedTime() const { return elapsedTime_; }
    const std::shared_ptr<platform::Timer>& pollingTimer() const { return pollingTimer_; }
    const std::shared_ptr<KSProgressViewModel>& progressViewModel() const { return progressViewModel_; }
    const std::shared_ptr<KSOverlayViewController>& progressViewController() const { return progressViewController_; }

private:
    using Self = KSHXPairingDetectionViewCoordinator;
    void finish(KSHXPairingDetectionResult result);
    /// `fn` (taking this coordinator first) bound to this coordinator and its detection: it does nothing once the
    /// coordinator has gone, the detection has stopped or the flow has closed.
    template <class Fn>
    auto bound(Fn fn) {
        return ks_bindWeak(weakFromThisAs<Self>(), detection_, std::move(fn));
    }

    std::shared_ptr<KSProgressViewModel> progressViewModel_;
    std::shared_ptr<KSOverlayViewController> progressViewController_;
    std::shared_ptr<platform::Timer> pollingTimer_;
    double elapsedTime_ = 0.0;
    // The detection's work, the presence read on its way included; cancelled for good by stop().
    const std::shared_ptr<KSCancelToken> detection_ = std::make_shared<KSCancelToken>();
};

}  // namespace kestrune
