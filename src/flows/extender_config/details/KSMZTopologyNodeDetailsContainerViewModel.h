#pragma once
// Watches one extender in the gateway's topology every 5 s for its details flow: hands each newer copy of the
// node on, switches the mode between online (1, the details table) and offline (2, the offline screen) as its
// active state changes, and reports an extender that left the topology or a topology error.
//
//   auto model = KSMZTopologyNodeDetailsContainerViewModel::make(node, services);
//   model->onNodeUpdated = ...;  model->onViewModeDidChange = ...;  model->onNodeError = ...;
//   model->scheduleTopologyUpdate();      // the screen is shown: first request one period later
//   model->holdTopologyUpdates();         // content asks to stop (a brightness change, a confirmation)
//   model->releaseTopologyUpdates();      // ... and to start again
//
// Polling runs while the screen is shown and no hold is taken. Holds are counted: polling resumes only when
// every hold has been released, so a late release (a brightness answer arriving while the unpair confirmation
// is up) does not start polling under the confirmation. Once the extender is lost, polling never resumes.
#include <cstdint>
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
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

    /// The screen is shown: polling starts (first request one period later) unless a hold is taken.
    void scheduleTopologyUpdate();
    /// The screen is gone: polling stops.
    void stopTopologyUpdate();
    void holdTopologyUpdates();
    void releaseTopologyUpdates();
    int holdCount() const { return holds_; }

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
    void startIfAllowed();
    void nodeLost();

    const std::shared_ptr<KSServicesProvider> services_;
    std::shared_ptr<KSTopologyObserver> topologyObserver_;
    std::uint64_t mode_ = KSMZTopologyNodeDetailsContainerModeOnline;
    bool visible_ = false;
    bool lost_ = false;
    int holds_ = 0;
};

}  // namespace kestrune
