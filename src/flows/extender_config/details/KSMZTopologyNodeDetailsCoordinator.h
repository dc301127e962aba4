#pragma once
// The details flow of one paired extender, started from the extender setup landing: one container screen that
// polls the extender every 5 s and shows the details table while it is active and the offline screen while it
// is not; renaming, brightness, unpairing and the connection-quality tips start from the content. The flow ends
// with a KSMZTopologyNodeDetailsResult and the extender's new name when this flow renamed it.
//
//   auto details = std::make_shared<KSMZTopologyNodeDetailsCoordinator>(landingPresenter, services, node);
//   details->finishFlow = [weakSelf, weakDetails](std::uint64_t result, std::optional<std::string> newName) { ... };
//   addChildCoordinator(details);
//   details->start();
//
// Results: 0 back (the back item after the hide, or a completed swipe), 1 connection lost (OK on the overlay,
// after the hide), 2 unpaired (after the hide). finishFlow is called once: from the start of the hide nothing
// polls, and a late answer (an unpair, a poll) neither hides another screen nor ends the flow again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/KSServicesProvider.h"
#include "flows/extender_config/details/KSMZOfflineNodeViewModel.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsContainerViewController.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewModel.h"
#include "model/KSTopologyNode.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSOverlayViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

enum KSMZTopologyNodeDetailsResult : std::uint64_t {
    KSMZTopologyNodeDetailsResultBack = 0,
    KSMZTopologyNodeDetailsResultConnectionLost = 1,
    KSMZTopologyNodeDetailsResultUnpaired = 2,
};

class KSMZTopologyNodeDetailsCoordinator : public KSBaseCoordinator,
                                           public KSMZTopologyNodeDetailsViewModelDelegate,
                                           public KSMZTopologyNodeDetailsContainerViewControllerDelegate,
                                           public KSMZOfflineNodeViewModelDelegate {
public:
    static constexpr const char* kConnectionLostState = "MeshelDeviceList/DeviceInformation/ConnectionLost";
    static constexpr const char* kUnpairState = "MeshelDeviceList/DeviceInformation/UnpairMeshel";
    static constexpr const char* kOfflineUnpairState = "MeshelDeviceList/OfflineDeviceInformation/UnpairMeshel";

    KSMZTopologyNodeDetailsCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                       std::shared_ptr<KSServicesProvider> services, std::shared_ptr<KSTopologyNode> node)
        : viewPresenter(std::move(viewPresenter)), node(std::move(node)), services(std::move(services)) {}

    void start() override;

    // --- details table ---
    void topologyNodeDetailsShowPlacementTipsDidPress() override;
    void topologyNodeDetailsRenameDidPressWithCurrentName(
        const std::string& currentName, std::function<void(std::optional<std::string>)> completionHandler) override;
    void topologyNodeUnpairConfirmationWithCompletion(std::function<void(bool)> completion) override;
    void topologyNodeDetailsStopTopologyUpdates() override;
    void topologyNodeDetailsStartTopologyUpdates() override;
    void topologyNodeDetailsDidRenameToName(const std::string& name) override;
    void topologyNodeDetailsShowError() override;
    void topologyNodeIsUnpaired() override;

    // --- offline screen ---
    void offlineNodeDetailsIsUnpaired() override;
    void offlineNodeDetailsUnpairConfirmationWithCompletion(std::function<void(bool)> completion) override;
    void offlineNodeDetailsStopTopologyUpdates() override;
    void offlineNodeDetailsStartTopologyUpdates() override;

    // --- container ---
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back;
    }
    void wizardNavigationBackDidPress() override;
    std::shared_ptr<platform::ViewController> topologyNodeDetailsContainerGetContentForMode(std::uint64_t mode) override;

    void runUnpairConfirmationFlowWithAnalyticsState(const std::string& analyticsState,
                                                     std::function<void(bool)> completion);
    std::shared_ptr<KSErrorScreenDescriptor> errorDescriptor();

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSTopologyNode> node;
    const std::shared_ptr<KSServicesProvider> services;
    std::shared_ptr<KSSwipeToBackViewController> containerViewController;
    std::shared_ptr<KSMZTopologyNodeDetailsViewModel> topologyNodeDetailsViewModel;
    std::shared_ptr<KSMZTopologyNodeDetailsContainerViewModel> containerViewModel;
    std::optional<std::string> updatedNodeNameOrNil;
    std::function<void(std::uint64_t result, std::optional<std::string> newName)> finishFlow;

    std::shared_ptr<KSMZTopologyNodeDetailsContainerViewController> containerScreen() const {
        return containerScreen_.lock();
    }

private:
    /// Hides the screen (animated), then ends the flow with `result`; later calls do nothing.
    void hideAndFinish(std::uint64_t result);
    void finish(std::uint64_t result);

    std::weak_ptr<KSMZTopologyNodeDetailsContainerViewController> containerScreen_;
    bool errorShown_ = false;
    bool finished_ = false;
    bool hiding_ = false;  // hideAndFinish has begun the hide
};

}  // namespace kestrune
