#pragma once
// The older details step of a device list item: for an item with a topology node, a table of the node's
// facts with inline renaming and an icon carousel (refreshed from the gateway every 5.0 s); for an item with
// a VPN client, a two-row screen. Any other item ends the step at once with result 0 and nothing is shown.
// The list routes here only items that carry none of a topology node, a VPN client, a handset or a storage
// device (the current details steps serve those), so from the list this step always ends at once.
//
//   auto older = std::make_shared<KSDLDeviceDetailsViewCoordinator>(pushPresenter, services, item);
//   older->finishFlow = [weakSelf, weakOlder](std::int64_t result) { ... 0 back, 1 connection lost ... };
//   addChildCoordinator(older);
//   older->start();
//
// Results: 0 after Back or a swipe back (and at once for an item of no known kind); 1 after the OK of the
// connection-lost overlay that a failed refresh (or a node gone from the gateway) shows.
//
// Traps:
// - finishFlow runs once; set it before start (an unknown item calls it inside start).
// - Renaming and the full icon grid run as child steps on the same presenter; the carousel stores a chosen
//   icon at once under an activity overlay, and a failure offers Try again, Open settings and Cancel.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSDLDeviceDetailsViewModel.h"
#include "flows/rename/KSEditStepActivity.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;
class KSDeviceListItem;

class KSDLDeviceDetailsViewCoordinator : public KSBaseCoordinator, public KSDLDeviceDetailsViewModelDelegate {
public:
    static constexpr const char* kAnalyticsState = "DeviceList/DeviceDetails";
    static constexpr const char* kConnectionLostState = "DeviceList/DeviceDetails/ConnectionLost";
    static constexpr const char* kChangingIconState = "DeviceList/DeviceDetails/ChangeIcon/ChangingIcon";
    static constexpr const char* kChangingIconErrorState = "DeviceList/DeviceDetails/ChangeIcon/ChangingIconConnectionError";

    KSDLDeviceDetailsViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter,
                                     std::shared_ptr<KSServicesProvider> services,
                                     std::shared_ptr<KSDeviceListItem> listItem)
        : viewPresenter(std::move(viewPresenter)), services(std::move(services)), listItem(std::move(listItem)) {}

    void start() override;

    // --- KSDLDeviceDetailsViewModelDelegate ---
    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back;
    }
    void wizardNavigationBackDidPress() override;
    void deviceDetailsRenameDidPressWithCurrentName(const std::string& currentName, const std::string& deviceKey,
                                                    Completion completionHandler) override;
    void deviceDetailsChangeTypeDidPressWithCurrentType(const std::string& currentType, const std::string& deviceKey,
                                                        Completion completionHandler) override;
    void deviceDetailsRefreshError() override;
    void deviceDetailsChangeIconShowActivityWithCompletion(std::function<void()> completion) override;
    void deviceDetailsChangeIconHideActivityWithCompletion(std::function<void()> completion) override;
    void deviceDetailsChangeIconShowError(KSUILayerError error) override;

    std::function<void(std::int64_t)> finishFlow;
    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::shared_ptr<KSServicesProvider> services;
    const std::shared_ptr<KSDeviceListItem> listItem;
    std::shared_ptr<KSSwipeToBackViewController> containerViewController;
    std::shared_ptr<platform::ViewController> activityViewController;
    std::shared_ptr<KSDLDeviceDetailsViewModel> deviceDetailsViewModel;

    bool isConnectionLostShown() const { return connectionLostShown_; }

private:
    KSEditStepActivity activity_;  // the loader while the change runs
    void finish(std::int64_t result);

    bool connectionLostShown_ = false;
    bool finished_ = false;
};

}  // namespace kestrune
