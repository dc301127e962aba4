#pragma once
// The paired-extender list of the extender setup landing: one row description per paired extender, refreshed
// from the gateway's topology every 5 s while the list is on screen.
//
//   auto model = KSMZTopologyNodesViewModel::make(landingModel->nodes(), services);
//   model->delegate = coordinator;                       // weak
//   model->onModelDidChange = [weakScreen] { ... };      // before the observer can deliver
//   model->startRefreshingOfTopology(true);              // first refresh after one 5 s period
//
// After each answer the rows are built anew from the gateway's names (earlier renames are not kept). An answer
// without paired extenders stops the observer and tells the delegate (mzTopologyNodesEmptyListOfNodes), then
// reports the change. A failed refresh keeps the rows (a failure says nothing about the extenders), leaves the
// observer stopped and tells the delegate (mzTopologyNodesRefreshDidFail), which shows the landing's error.
//
// Trap: the view model stops its observer when it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/KSServicesProvider.h"
#include "flows/extender_setup/KSTopologyNodeDescriptor.h"
#include "services/KSTopologyObserver.h"

namespace kestrune {

class KSMZTopologyNodesViewModelDelegate {
public:
    virtual ~KSMZTopologyNodesViewModelDelegate() = default;
    virtual void mzTopologyNodesAddDidPress() = 0;
    /// A row was pressed; `completion` takes the extender's new name, or nullopt when it kept its name.
    virtual void mzTopologyNodesShowDetailsForNode(const std::shared_ptr<KSTopologyNode>& node,
                                                   std::function<void(std::optional<std::string>)> completion) = 0;
    /// A refresh found no paired extender; the observer has already stopped.
    virtual void mzTopologyNodesEmptyListOfNodes() = 0;
    /// A refresh failed with `error` (after the request's own retries); the observer has stopped and the rows
    /// are those of the last answer.
    virtual void mzTopologyNodesRefreshDidFail(KSUILayerError error) = 0;
};

class KSMZTopologyNodesViewModel : public KSTopologyObserverProtocol,
                                   public std::enable_shared_from_this<KSMZTopologyNodesViewModel> {
public:
    /// Use make(): the observer reports to the model through a weak reference.
    static std::shared_ptr<KSMZTopologyNodesViewModel> make(const KSTopologyNodeList& nodes,
                                                            std::shared_ptr<KSServicesProvider> services);
    KSMZTopologyNodesViewModel(const KSTopologyNodeList& nodes, std::shared_ptr<KSServicesProvider> services);
    ~KSMZTopologyNodesViewModel() override;

    void startRefreshingOfTopology(bool skipInitialRequest);
    void cancelRefreshingOfTopology();
    std::shared_ptr<KSTopologyNodeDescriptor> topologyNodeDescriptorForNodeIndex(std::int64_t index) const;
    std::int64_t nodesCount() const { return static_cast<std::int64_t>(nodeDescriptors.size()); }

    void topologyObserverDidUpdateWithTopologyOverview(const std::shared_ptr<KSTopologyOverview>& overview) override;
    void topologyObserverDidReceiveError(KSUILayerError error) override;

    const std::shared_ptr<KSTopologyObserver>& topologyObserver() const { return topologyObserver_; }

    std::weak_ptr<KSMZTopologyNodesViewModelDelegate> delegate;
    std::function<void()> onModelDidChange;
    std::vector<std::shared_ptr<KSTopologyNodeDescriptor>> nodeDescriptors;

private:
    void modelDidChange();

    const std::shared_ptr<KSServicesProvider> services_;
    const std::shared_ptr<KSTopologyObserver> topologyObserver_;
};

}  // namespace kestrune
