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
// Tapped rows: runDeviceDetailsFlowForListItem(item) is the one entry; it asks `detailsStepMaker` (by default
// KSDLMakeDetailsStep, see KSDLDetailsRouting.h) for the step of the item's kind, runs it as a child on the
// landing's presenter, and refreshes the list by the step's result.
//
// Traps:
// - The flow ends by the back item (animated hide, then finishFlow) or by the swipe back (finishFlow at once).
// - While a details or grouping sub-flow runs, no full refresh starts (preventDeviceListRefresh).
// - Every callback holds the coordinator weakly: once it is gone they do nothing.
#include <functional>
#include <memory>

#include "client/KSServicesProvider.h"
#include "flows/device_list/KSDLDetailsRouting.h"
#include "flows/device_list/KSDLLandingViewModel.h"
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

    /// The row router: the details step of the item's kind (the first source reference it carries).
    void runDeviceDetailsFlowForListItem(const std::shared_ptr<KSDeviceListItem>& item);
    /// How the list goes on after a details step of `kind` ended with `result`.
    enum class KSDLRefresh { None, Silent, Full };
    static KSDLRefresh refreshForDetailsResult(KSDLDetailsKind kind, std::int64_t result);

    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    std::function<void()> finishFlow;
    /// Makes the details step of a tapped row; KSDLMakeDetailsStep unless replaced (tests replace it).
    KSDLDetailsStepMaker detailsStepMaker = KSDLMakeDetailsStep;

    const std::shared_ptr<KSSwipeToBackViewController>& swipeableContainer() const { return swipeableContainer_; }
    std::shared_ptr<KSDLLandingViewController> landingViewController() const { return landingViewController_.lock(); }
    std::shared_ptr<KSDeviceListViewModel> deviceListViewModel() const { return deviceListViewModel_.lock(); }
    bool preventDeviceListRefresh() const { return preventDeviceListRefresh_; }

private:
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
