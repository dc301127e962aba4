#pragma once
// The landing's state machine and its full refresh: the activity screen, then 0.5 s later the discovery chain
// (topology; storage devices and application switch where the gateway supports them; handsets), ending in the
// list (state 2) or, when the topology cannot be read, one of the two error screens (3 not on Wi-Fi, 4 other).
//
//   auto model = std::make_shared<KSDLLandingViewModel>(services);
//   model->stateDidChangeHandler = [weakCoordinator](KSDLLandingState state) { ... show the child ... };
//   model->shouldPreventDeviceListRefresh = [weakCoordinator] { ... true while a sub-flow runs ... };
//   model->refreshDeviceList();
//
// Traps:
// - Only the topology step can fail the chain; failed storage, application switch and handset steps give
//   nullopt, KSDeviceListApplicationSwitchResultFailed and nullopt, and the chain goes on.
// - The model works for the flow it was made in (KSFlowScope::current() when made): a refresh, its wait and the
//   chain's answers are bound to the model (held weakly), to its flow token, which endFlow() cancels, and to that
//   flow's scope, whoever asks for the refresh. Nothing of the chain runs once the model is gone, endFlow() was
//   called or its flow has ended.
// - Two full refreshes within 0.5 s both run their chains; the later ones' final state change is a no-op.
// - A chain cancelled while it runs leaves the state at 1 (loading) and refreshInterrupted() true: whoever
//   cancelled it (the landing screen as it starts to disappear) starts a new refresh if the screen stays.
#include <functional>
#include <memory>
#include <optional>

#include "client/KSServicesProvider.h"
#include "flows/shared/KSOwnFlowScope.h"
#include "flows/device_list/KSDeviceListOverview.h"
#include "flows/device_list/KSDeviceListTypes.h"
#include "gateway/KSCancelToken.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "gateway/KSRequestResult.h"

namespace kestrune {

class KSDLLandingViewModel : public std::enable_shared_from_this<KSDLLandingViewModel> {
public:
    /// The wait between the activity screen and the first request of a full refresh.
    static constexpr double kDiscoveryDelay = 0.5;

    explicit KSDLLandingViewModel(std::shared_ptr<KSServicesProvider> services) : services(std::move(services)) {}

    const std::shared_ptr<KSServicesProvider> services;

    KSDLLandingState state() const { return state_; }
    /// A new value is stored and handed to stateDidChangeHandler; an equal one does nothing.
    void setState(KSDLLandingState state);

    void refreshDeviceList();
    /// Cancels the running step. A chain stopped this way while loading counts as interrupted until the next
    /// full refresh: nothing else would take the landing out of its loading state.
    void cancelRefreshOperation();
    /// True after cancelRefreshOperation() stopped a running step of the chain and no refresh started since.
    bool refreshInterrupted() const { return refreshInterrupted_; }
    void processError(KSUILayerError error);
    /// The flow is over: a pending delayed chain, and any later refresh, does nothing.
    void endFlow();
    bool flowEnded() const { return flow_->isCancelled(); }

    // --- results of the last chain ---
    const std::shared_ptr<KSTopologyOverview>& topologyOverview() const { return topologyOverview_; }
    const std::optional<KSUSBDeviceList>& usbDevices() const { return usbDevices_; }
    const std::optional<KSHandsetInformationList>& handsets() const { return handsets_; }
    KSDeviceListApplicationSwitchResult applicationSwitchResult() const { return applicationSwitchResult_; }

    std::function<void()> onBackDidPress;
    std::function<void()> onGroupingDidPress;
    std::function<void(KSDLLandingState)> stateDidChangeHandler;
    std::function<bool()> shouldPreventDeviceListRefresh;

    void requestTopology();
    void requestUSBDevices();
    void requestApplicationSwitch();
    void requestHandsets();

private:
    /// `fn` (taking the model first) as a handler of the chain: it runs, entered in the model's flow, while the
    /// model lives, its flow token is not cancelled and that flow has not ended.
    template <class Fn>
    auto boundToFlow(Fn fn) {
        return ownFlow_.bind(weak_from_this(), flow_, std::move(fn));
    }

    KSDLLandingState state_ = KSDLLandingStateInitial;
    // The flow this model works for, whatever flow is current when a refresh is asked for.
    const KSOwnFlowScope ownFlow_;
    // The model's work for its flow, every chain's wait included: cancelled when the flow ends.
    const std::shared_ptr<KSCancelToken> flow_ = std::make_shared<KSCancelToken>();
    bool refreshInterrupted_ = false;
    std::shared_ptr<KSTopologyOverview> topologyOverview_;
    std::optional<KSUSBDeviceList> usbDevices_;
    std::optional<KSHandsetInformationList> handsets_;
    KSDeviceListApplicationSwitchResult applicationSwitchResult_ = KSDeviceListApplicationSwitchResultOff;
    std::weak_ptr<KSCancelableOperationProtocol> operationToken_;
};

}  // namespace kestrune
