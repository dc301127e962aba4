#pragma once
// The state machine behind the booster landing. Each check request shows the activity state, waits 1.0 s,
// runs the booster configuration check and, when the booster is up, fetches its two links; every result and
// error becomes one KSHXLandingViewState, which the main coordinator turns into the landing's child screen.
//
//   auto model = std::make_shared<KSHXLandingViewModel>(services);
//   model->stateDidChangeHandler = [weakCoordinator](KSHXLandingViewState state) { ... child screen ... };
//   model->shouldPreventConfigurationCheck = [weakCoordinator] { return ...; };
//   model->checkSkyrelConfiguration();        // the landing screen asks when it appears
//
// State per check: Checking at once, then Intro (status 1 or 3), NotSupported (2), ServiceUnavailable (5),
// BoosterStatus (4 with no link data; 6, 7, 8 once the links have arrived), Error (status 0 or an error other
// than the two below), NoInternet (network error), NotConnectedToWLAN (not on the home Wi-Fi).
//
// Traps:
// - While shouldPreventConfigurationCheck answers true a check request does nothing at all.
// - A new check request, and cancelSkyrelConfigurationChecking, cancel the running request, also while it is
//   still in its 1.0 s wait: a cancelled request changes no state, whenever its answer comes (each request is
//   a KSCancelToken that tracks its job, and every step of it is bound to that token). The wait does not keep
//   the model alive: a model gone with its flow does nothing when the second is up.
// - A check belongs to the flow the model was made in, also when the landing asks for it while another flow's
//   teardown pops back to it: its wait, its reads and its answers run in that flow's scope.
// - A check cancelled before it answered leaves the activity screen up: the screen calls
//   resumeSkyrelConfigurationChecking when it comes back without having gone (an abandoned back swipe), which
//   checks again; nothing else restarts it.
// - setState with the current state does nothing; every check passes through Checking, so each finished check
//   rebuilds the child screen.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/KSServicesProvider.h"
#include "flows/shared/KSOwnFlowScope.h"
#include "gateway/KSCancelToken.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSRequestResult.h"
#include "services/booster/KSHXHomeConnectionData.h"
#include "services/booster/KSHXMobileConnectionData.h"

namespace kestrune {

enum KSHXLandingViewState : std::uint64_t {
    KSHXLandingViewStateIdle = 0,
    KSHXLandingViewStateChecking = 1,
    KSHXLandingViewStateIntro = 2,
    KSHXLandingViewStateNotSupported = 3,
    KSHXLandingViewStateServiceUnavailable = 4,
    KSHXLandingViewStateNoInternet = 5,
    KSHXLandingViewStateNotConnectedToWLAN = 6,
    KSHXLandingViewStateBoosterStatus = 7,
    KSHXLandingViewStateError = 8,
};

std::string stringFromKSHXLandingViewState(std::uint64_t state);

/// What the landing screen asks of its model.
class KSHXLandingViewControllerDelegate {
public:
    virtual ~KSHXLandingViewControllerDelegate() = default;
    virtual void checkSkyrelConfiguration() = 0;
    virtual void cancelSkyrelConfigurationChecking() = 0;
    virtual void backBarButtonItemDidPress() = 0;
    /// The screen is back in view without having left it (a back swipe started and abandoned): work that its
    /// disappearance cancelled starts again.
    virtual void resumeSkyrelConfigurationChecking() {}
};

class KSHXLandingViewModel : public KSHXLandingViewControllerDelegate,
                             public std::enable_shared_from_this<KSHXLandingViewModel> {
public:
    static constexpr double kCheckDelay = 1.0;

    explicit KSHXLandingViewModel(std::shared_ptr<KSServicesProvider> services) : services(std::move(services)) {}

    void checkSkyrelConfiguration() override;
    /// Cancels the running check; one cancelled before it answered is remembered for
    /// resumeSkyrelConfigurationChecking.
    void cancelSkyrelConfigurationChecking() override;
    void backBarButtonItemDidPress() override;
    /// Runs a check again when the last one was cancelled before it answered (the landing still shows the
    /// activity screen); does nothing otherwise.
    void resumeSkyrelConfigurationChecking() override;

    KSHXLandingViewState state() const { return state_; }
    void setState(KSHXLandingViewState state);

    void requestSkyrelDetails();
    void processNetworkError(KSUILayerError error);
    /// The state a finished check's booster status leads to; Checking (no change) for details and unknown values.
    void processBoosterStatus(std::int64_t status);

    const std::shared_ptr<KSServicesProvider> services;
    std::shared_ptr<KSHXMobileConnectionData> mobileConnectionData;
    std::shared_ptr<KSHXHomeConnectionData> homeConnectionData;
    std::function<void(KSHXLandingViewState)> stateDidChangeHandler;
    std::function<void()> onBackDidPress;
    std::function<bool()> shouldPreventConfigurationCheck;

    /// The running check or details job, held weakly.
    std::shared_ptr<KSCancelableOperationProtocol> operationToken() const { return check_ ? check_->job() : nullptr; }

private:
    void runCheck(const std::shared_ptr<KSCancelToken>& check);
    /// Cancels the running request (its wait or its job) and so drops its answer.
    void cancelCheck();
    KSOwnFlowScope flowScope_;  // the flow whose checks this model runs
    KSHXLandingViewState state_ = KSHXLandingViewStateIdle;
    // One check request from its start to its answer, wait and jobs; cancelled by a newer request or the screen.
    std::shared_ptr<KSCancelToken> check_;
    bool interruptedCheck_ = false;  // a check was cancelled before it answered
};

}  // namespace kestrune
