#pragma once
// The root step of the device list flow. It pushes the landing (inside a swipe-to-back container) through the
// client's presenter; the landing shows the activity screen, the list or an error screen by its model's state.
// It routes a tapped row to the details step of the row's kind, runs the grouping chooser, and after each
// sub-flow decides between a full reload (activity screen, new discovery, new list) and a silent refresh.
//
//   auto landing = std::make_shared<KSDLLandingViewCoordinator>(presenter, services);
//   landing->finishFlow = [weakClient] { ... tear the flow down ... };
//   landing->start();
//
// Tapped rows: showDeviceDetailsForListItem(item) is the router. The first source reference the item carries
// decides, and one run method per kind makes that details step on the landing's own presenter, runs it as a
// child and, when it ends, refreshes the list by its result:
//   topology node  runNewDeviceDetailsFlowForTopologyNode         1 or 2: full reload; 0: silent; other: neither
//   VPN client     runNewDeviceDetailsFlowForVPNNode              silent
//   handset        runNewDeviceDetailsFlowForHandsetInformation   silent, whatever the result
//   storage device runNewDeviceDetailsFlowForUSBNode              silent
//   anything else  runDeviceDetailsFlowForListItem (older details) 1: full reload; 0: silent; other: neither
// A full reload is the landing's refresh (activity screen, new discovery, new list); a silent one the list
// model's own refresh, nothing when no list is shown.
//
// Traps:
// - The flow ends by the back item (animated hide, then finishFlow) or by the swipe back (finishFlow at once).
// - While a details or grouping sub-flow runs, no full refresh starts (preventDeviceListRefresh).
// - Every callback holds the coordinator weakly: once it is gone they do nothing.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/device_list/KSDLLandingViewModel.h"
#include "flows/device_list/KSDeviceListItem.h"
#include "flows/device_list/KSDeviceListViewModel.h"
#include "platform/ui/ViewController.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSDLLandingViewController;

class KSDLLandingViewCoordinator : public KSBaseCoordinator {
public:
    KSDLLandingViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                               std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)) {}
    ~KSDLLandingViewCoordinator() override;

    void start() override;

    /// The screen of a state; nullptr for state 0 and unknown values.
    std::shared_ptr<platform::ViewController> childViewControllerForState(std::uint64_t state);
    /// The not-on-Wi-Fi error screen (true) or the failed-connection one (false).
    std::shared_ptr<platform::ViewController> createAndConfigureErrorViewController(bool notConnectedToWLAN);
    void showGroupingTypeFlow();

    /// The row router (the list model's onShowDeviceDetailsHandler): the run method of the first source
    /// reference the item carries, in the order topology node, VPN client, handset, storage device, other.
    void showDeviceDetailsForListItem(const std::shared_ptr<KSDeviceListItem>& item);
    /// The details of a network node (KSDeviceDetailsViewCoordinator).
    void runNewDeviceDetailsFlowForTopologyNode(const std::shared_ptr<KSTopologyNode>& topologyNode);
    /// The details of a VPN client (KSVPNNodeDetailsViewCoordinator).
    void runNewDeviceDetailsFlowForVPNNode(const std::shared_ptr<KSVPNNode>& vpnNode);
    /// The details of a telephone handset (KSHandsetDetailsViewCoordinator).
    void runNewDeviceDetailsFlowForHandsetInformation(const KSHandsetInformation& handsetInformation);
    /// The details of a storage device (KSUSBNodeDetailsViewCoordinator).
    void runNewDeviceDetailsFlowForUSBNode(const KSUSBDevice& usbNode);
    /// The older details (KSDLDeviceDetailsViewCoordinator) of the item; the router sends only items of no
    /// known kind here.
    void runDeviceDetailsFlowForListItem(const std::shared_ptr<KSDeviceListItem>& item);

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    std::function<void()> finishFlow;

    const std::shared_ptr<KSSwipeToBackViewController>& swipeableContainer() const { return swipeableContainer_; }
    std::shared_ptr<KSDLLandingViewController> landingViewController() const { return landingViewController_.lock(); }
    std::shared_ptr<KSDeviceListViewModel> deviceListViewModel() const { return deviceListViewModel_.lock(); }
    bool preventDeviceListRefresh() const { return preventDeviceListRefresh_; }

private:
    /// How the list goes on after a details step.
    enum class KSDLRefresh { None, Silent, Full };
    /// What a node or older-details result asks for: 0 silent, `fullResults` full, anything else neither.
    static KSDLRefresh refreshForResult(std::int64_t result, std::initializer_list<std::int64_t> fullResults);
    /// Makes a details step (`makeDetails`) and runs it as a child while no full refresh may start; when it
    /// ends, `refreshFor` turns what its finish callback takes into the refresh that follows.
    template <typename MakeDetails, typename RefreshFor>
    void runDetailsFlow(MakeDetails makeDetails, RefreshFor refreshFor);
    /// A details step ended: it goes, refreshes may start again, and the list refreshes as asked (nothing
    /// when the landing or the step is gone).
    static void endDetailsFlow(const std::weak_ptr<KSDLLandingViewCoordinator>& weakSelf,
                               const std::weak_ptr<KSCoordinator>& weakDetails, KSDLRefresh refresh);
    void finish();
    void fullRefresh();
    void silentRefresh();

    std::shared_ptr<KSSwipeToBackViewController> swipeableContainer_;
    std::weak_ptr<KSDLLandingViewController> landingViewController_;
    std::weak_ptr<KSDLLandingViewModel> landingViewModel_;
    std::weak_ptr<KSDeviceListViewModel> deviceListViewModel_;
    bool preventDeviceListRefresh_ = false;
};

}  // namespace kestrune
