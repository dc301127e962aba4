#pragma once
// The details step of one topology node (gateway, extender, booster, set-top box or any device): the details
// container with the node's table, kept current by a topology observer of its own (first poll 5 s after
// start), with renaming, the icon choice and help pages as child steps.
//
//   auto details = std::make_shared<KSDeviceDetailsViewCoordinator>(pushPresenter, node, services);
//   details->finishFlow = [weakSelf, weakDetails](std::uint64_t result) { ... 0 closed, 1 connection lost ... };
//   addChildCoordinator(details);
//   details->start();
//
// The node is found again in each update: the gateway ("HGW") as the overview's gateway, any other node by
// its key. A node missing from an update, or an observer error, shows the connection-lost overlay once (the
// observer stops while it is up); its OK closes whatever child step is on top, pops the details and ends the
// step with 1.
//
// Polling follows the details' one rule (KSTopologyPollingGate): while the details are shown (their own child
// steps on top count as shown), no hold is taken, and the step is not leaving. The step leaves once: Back and the
// unpaired extender hide the details, and from the start of that hide nothing polls and nothing else hides or
// ends the step (a late unpair answer, a poll that fails meanwhile).
//
// An inactive extender shows the offline-extender screen instead of the node details; its Unpair asks for
// confirmation (the polling held meanwhile) and ends the step with 2 once the extender is unpaired. The LED
// behaviour row of an extender opens the extender LED behaviour step, a booster's the booster LED behaviour
// screen, both pushed on this step's presenter.
#include <cstdint>
#include <functional>
#include <memory>

#include "flows/device_list/details/KSDeviceDetailsContainerViewController.h"
#include "flows/device_list/details/KSTopologyNodeDetailsViewModel.h"
#include "flows/extender_config/details/KSMZOfflineNodeViewModel.h"
#include "flows/shared/KSTopologyPollingGate.h"
#include "services/KSTopologyObserver.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;

enum KSDeviceDetailsResult : std::uint64_t {
    KSDeviceDetailsResultClosed = 0,
    KSDeviceDetailsResultConnectionLost = 1,
    KSDeviceDetailsResultUnpaired = 2,
};

class KSDeviceDetailsViewCoordinator : public KSBaseCoordinator,
                                       public KSTopologyObserverProtocol,
                                       public KSTopologyNodeDetailsViewModelDelegate,
                                       public KSMZOfflineNodeViewModelDelegate {
public:
    static constexpr const char* kAnalyticsState = "DeviceList/DeviceDetails";
    static constexpr const char* kConnectionLostState = "DeviceList/DeviceDetails/ConnectionLost";
    static constexpr const char* kLedBehaviourState = "DeviceList/DeviceDetails/LedBehaviour";

    KSDeviceDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                   std::shared_ptr<KSTopologyNode> topologyNode,
                                   std::shared_ptr<KSServicesProvider> services);
    ~KSDeviceDetailsViewCoordinator() override;

    /// 1 for an inactive extender, else 0.
    static std::uint64_t viewModeForTopologyNode(const KSTopologyNode& node);

    void start() override;

    // --- KSTopologyObserverProtocol ---
    void topologyObserverDidUpdateWithTopologyOverview(const std::shared_ptr<KSTopologyOverview>& overview) override;
    void topologyObserverDidReceiveError(KSUILayerError error) override;

    // --- KSTopologyNodeDetailsViewModelDelegate ---
    void showRenameWithCurrentName(const std::string& currentName, const std::string& deviceKey,
                                   NameCompletion completion) override;
    void showChangeTypeWithCurrentType(const std::string& currentType, const std::string& deviceKey,
                                       NameCompletion completion) override;
    void showHelp(const std::string& address) override;
    void showMZLedBehaviour() override;
    /// The booster LED behaviour on this step's presenter ("DeviceList/DeviceDetails/LedBehaviour").
    void showHXLedBehaviour() override;

    // --- KSMZOfflineNodeViewModelDelegate (the offline content of an inactive extender) ---
    void offlineNodeDetailsIsUnpaired() override;
    void offlineNodeDetailsUnpairConfirmationWithCompletion(std::function<void(bool)> completion) override;
    /// Holds are counted: polling resumes when every hold has been released.
    void offlineNodeDetailsStopTopologyUpdates() override;
    void offlineNodeDetailsStartTopologyUpdates() override;

    std::function<void(std::uint64_t)> finishFlow;
    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    std::shared_ptr<KSTopologyNode> node;
    std::shared_ptr<KSDeviceDetailsContainerViewController> containerViewController;
    std::shared_ptr<KSTopologyObserver> topologyObserver;
    std::weak_ptr<platform::ViewController> currentContentViewController;
    std::weak_ptr<KSTopologyNodeDetailsViewModel> activeNodeViewModel;
    std::uint64_t viewMode = 0;
    bool isConnectionLostShown() const { return connectionLostShown_; }

private:
    void buildContent();
    void updateTitle(const std::optional<std::string>& name);
    void showConnectionLost();
    /// Hides the details (animated), then ends the step with `result`; later calls do nothing.
    void hideAndFinish(std::uint64_t result);
    void finish(std::uint64_t result);

    KSTopologyPollingGate polling_;
    bool connectionLostShown_ = false;
    bool hiding_ = false;
    bool finished_ = false;
};

}  // namespace kestrune
