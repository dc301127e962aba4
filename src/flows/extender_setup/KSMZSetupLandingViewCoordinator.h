#pragma once
// The root step of the extender setup flow. It shows the landing (inside a swipe-to-back host) through the
// client's push presenter and picks the landing's child screen for each landing state: the activity screen,
// the paired-extender list, the intro (no extender yet) or the error screen. From the landing it starts the
// setup wizard (Add, unless a remote tunnel is active: then only a warning), the help page (Discover) and the
// details of a paired extender; every one of them returns to the landing.
//
//   auto landing = std::make_shared<KSMZSetupLandingViewCoordinator>(presenter, services);
//   landing->finishFlow = [weakClient](std::uint64_t) { ... tear the flow down ... };
//   landing->start();
//
// The flow ends only from the landing: Back (after the animated hide) or a completed back swipe call
// finishFlow(0).
//
// runSetupFlow() starts the setup wizard (its first step, KSMZRequiredItemsTipsCoordinator) modally over the
// landing container. The details of a paired extender join at runTopologyNodeDetailsFlowForNode(); their end
// goes through topologyNodeDetailsFlowDidFinish().
//
// Trap: while a details flow runs (preventTopologyRefresh) the landing asks for no topology.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/KSServicesProvider.h"
#include "flows/extender_setup/KSMZSetupLandingErrorViewController.h"
#include "flows/extender_setup/KSMZSetupLandingViewController.h"
#include "flows/extender_setup/KSMZSetupLandingViewModel.h"
#include "flows/extender_setup/KSMZTopologyNodesViewController.h"
#include "flows/extender_setup/KSMZTopologyNodesViewModel.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSMZSetupLandingViewCoordinator : public KSBaseCoordinator,
                                        public KSMZSetupLandingViewControllerDelegate,
                                        public KSMZSetupLandingErrorViewControllerDelegate,
                                        public KSMeshelSetupViewControllerDelegate,
                                        public KSMZTopologyNodesViewModelDelegate {
public:
    static constexpr const char* kRemoteWarningAnalyticsState = "MeshelInstallation/RemoteWarning";

    KSMZSetupLandingViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                    std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}

    void start() override;

    // --- the landing screen ---
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back;
    }
    void wizardNavigationBackDidPress() override;
    std::shared_ptr<platform::ViewController> mzSetupGetChildViewControllerForState(std::uint64_t state) override;
    std::shared_ptr<KSMZSetupLandingErrorViewController> errorViewControllerForWLANError(bool notConnectedToWLAN);

    // --- the error screen ---
    void mzSetupLandingErrorTryAgainDidPress() override;
    void mzSetupLandingErrorOpenSettingsDidPress() override;

    // --- the intro ---
    bool respondsToMeshelSetupCall(Call) const override { return true; }
    void meshelSetupViewControllerAddDidPress() override;
    void meshelSetupViewControllerDiscoverDidPress() override;

    // --- the paired-extender list ---
    void mzTopologyNodesAddDidPress() override;
    void mzTopologyNodesShowDetailsForNode(const std::shared_ptr<KSTopologyNode>& node,
                                           std::function<void(std::optional<std::string>)> completion) override;
    void mzTopologyNodesEmptyListOfNodes() override;
    /// The list's refresh failed: the landing shows its error screen, whose Try again asks anew.
    void mzTopologyNodesRefreshDidFail(KSUILayerError error) override;

    // --- sub-flows ---
    /// Asks the host whether a remote tunnel is active: then the warning, else the setup wizard.
    void checkRemoteTunnelThenRunSetupFlow();
    void runSetupFlow();
    void runRemoteAccessWarning();
    /// The extender details flow for `node`, run as a child on the landing's presenter; its end goes through
    /// topologyNodeDetailsFlowDidFinish().
    void runTopologyNodeDetailsFlowForNode(const std::shared_ptr<KSTopologyNode>& node,
                                           std::function<void(std::optional<std::string>)> completion);
    /// What the landing does when an extender details flow (already removed from the children) has ended with
    /// `result` (0 back, 1 connection lost, 2 unpaired) and maybe a new name for the list's row.
    void topologyNodeDetailsFlowDidFinish(std::int64_t result, std::optional<std::string> newName,
                                          const std::function<void(std::optional<std::string>)>& completion);
    /// The device details flow of the device list for `node`; nothing in this flow calls it.
    void runNewDeviceDetailsFlowForTopologyNode(const std::shared_ptr<KSTopologyNode>& node,
                                                std::function<void(std::optional<std::string>)> completion);

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    std::function<void(std::uint64_t)> finishFlow;

    const std::shared_ptr<KSMZSetupLandingViewController>& landingScreenContainerViewController() const {
        return landingScreenContainerViewController_;
    }
    const std::shared_ptr<KSSwipeToBackViewController>& swipeToBackViewController() const { return swipeToBackHost_; }
    const std::shared_ptr<KSMZTopologyNodesViewController>& topologyNodesViewController() const {
        return topologyNodesViewController_;
    }
    std::shared_ptr<KSMZSetupLandingViewModel> landingViewModel() const {
        return landingScreenContainerViewController_ ? landingScreenContainerViewController_->viewModel : nullptr;
    }
    bool preventTopologyRefresh() const { return preventTopologyRefresh_; }
    void setPreventTopologyRefresh(bool prevent) { preventTopologyRefresh_ = prevent; }

private:
    std::shared_ptr<KSMZSetupLandingViewCoordinator> self() {
        return std::static_pointer_cast<KSMZSetupLandingViewCoordinator>(shared_from_this());
    }
    void finish();

    std::shared_ptr<KSSwipeToBackViewController> swipeToBackHost_;
    std::shared_ptr<KSMZSetupLandingViewController> landingScreenContainerViewController_;
    std::shared_ptr<KSMZTopologyNodesViewController> topologyNodesViewController_;
    bool preventTopologyRefresh_ = false;
};

}  // namespace kestrune
