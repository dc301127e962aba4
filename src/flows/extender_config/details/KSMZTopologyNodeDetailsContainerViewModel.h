#pragma once
// Watches one extender in the gateway's topology every 5 s for its details flow: hands each newer copy of the
// node on, switches the mode between online (1, the details table) and offline (2, the offline screen) as its
// active state changes, and reports an extender that left the topology or a topology error.
//
//   auto model = KSMZTopologyNodeDetailsContainerViewModel::make(node, services);
//   model->onNodeUpdated = ...;  model->onViewModeDidChange = ...;  model->onNodeError = ...;
//   model->scheduleTopologyUpdate();      // the screen will appear: first request one period later
//   model->stopTopologyUpdate();          // the screen will disappear
//   model->holdTopologyUpdates();         // content asks to stop (a brightness change, a confirmation)
//   model->releaseTopologyUpdates();      // ... and to start again
//   model->closeTopologyUpdates();        // the flow is leaving: never again
//
// Polling follows the details' one rule (KSTopologyPollingGate): it runs while the screen is shown, no hold is
// taken and the flow is not leaving. Holds are counted: polling resumes only when every hold has been released,
// so a late release (a brightness answer arriving while the unpair confirmation is up) does not start polling
// under the confirmation. Once the extender is lost, or the flow hides its screen, polling never resumes.
#include <cstdint>
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/shared/KSTopologyPollingGate.h"
#include "model/KSTopologyNode.h"
#include "services/KSTopologyObserver.h"

namespace kestrune {

enum KSMZTopologyNodeDetailsContainerMode : std::uint64_t {
    KSMZTopologyNodeDetailsContainerModeOnline = 1,
    KSMZTopologyNodeDetailsContainerModeOffline = 2,
};

class KSMZTopologyNodeDetailsContainerViewModel : public KSTopologyObserverProtocol,
                                                  public std::enable_shared_from_this<KSMZTopologyNodeDetailsContainerViewModel> {
    struct Token {};

public:
    /// The model with its observer's delegate set to it.
    static std::shared_ptr<KSMZTopologyNodeDetailsContainerViewModel> make(std::shared_ptr<KSTopologyNode> node,
                                                                           std::shared_ptr<KSServicesProvider> services);
    KSMZTopologyNodeDetailsContainerViewModel(Token, std::shared_ptr<KSTopologyNode> node,
                                              std::shared_ptr<KSServicesProvider> services);
    ~KSMZTopologyNodeDetailsContainerViewModel() override;

    /// 2 minus the node's active state.
    static std::uint64_t modeForNode(const KSTopologyNode& node);

    /// The screen will appear: polling starts (first request one period later) unless held or closed.
    void scheduleTopologyUpdate() { polling_.setShown(true); }
    /// The screen will disappear: polling stops.
    void stopTopologyUpdate() { polling_.setShown(false); }
    void holdTopologyUpdates() { polling_.hold(); }
    void releaseTopologyUpdates() { polling_.release(); }
    /// The flow is leaving (a hide under way, or ended): polling stops for good.
    void closeTopologyUpdates() { polling_.close(); }

    // --- KSTopologyObserverProtocol ---
    void topologyObserverDidUpdateWithTopologyOverview(const std::shared_ptr<KSTopologyOverview>& overview) override;
    void topologyObserverDidReceiveError(KSUILayerError error) override;

    std::shared_ptr<KSTopologyNode> node;
    std::uint64_t mode() const { return mode_; }
    const std::shared_ptr<KSServicesProvider>& services() const { return services_; }
    const std::shared_ptr<KSTopologyObserver>& topologyObserver() const { return topologyObserver_; }

    std::function<void(std::uint64_t mode)> onViewModeDidChange;
    std::function<void(const std::shared_ptr<KSTopologyNode>& node)> onNodeUpdated;
    std::function<void()> onNodeError;

private:
    void nodeLost();

    const std::shared_ptr<KSServicesProvider> services_;
    const std::shared_ptr<KSTopologyObserver> topologyObserver_;
    KSTopologyPollingGate polling_;
    std::uint64_t mode_ = KSMZTopologyNodeDetailsContainerModeOnline;
};

}  // namespace kestrune
