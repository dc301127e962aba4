#pragma once
// The icon (device type) choice step: the grid with the current type selected; tapping another icon stores
// that type on the gateway at once under an activity overlay and ends the step with the new key; a failure
// shows an error overlay (Try again, Open settings, Cancel back to the current type) and the step stays.
//
//   auto icon = std::make_shared<KSDLChangeIconViewCoordinator>(presenter, nodeKey, "laptop", services);
//   icon->finishFlow = [weakSelf, weakIcon](std::optional<std::string> newType) { ... remove child ... };
//   addChildCoordinator(icon);
//   icon->start();
//
// finishFlow runs once: the new key after a successful change (after the screen was hidden; the changer
// reports success 3 s after the gateway's answer), nullopt after Back, a swipe back, or the current icon.
//
// Trap: the screen ("changeIcon" of the storyboard "DeviceList") is registered on first start.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/change_icon/KSDLChangeIconViewController.h"
#include "flows/change_icon/KSDLChangeIconViewModel.h"
#include "flows/rename/KSEditStepActivity.h"
#include "ui/KSBaseCoordinator.h"
#include "ui/KSViewPresenter.h"

namespace kestrune {

class KSServicesProvider;

class KSDLChangeIconViewCoordinator : public KSBaseCoordinator, public KSDLChangeIconViewModelDelegate {
public:
    static constexpr const char* kActivityState = "DeviceList/DeviceDetails/ChangeIcon/ChangingIcon";
    static constexpr const char* kErrorState = "DeviceList/DeviceDetails/ChangeIcon/ChangingIconConnectionError";

    KSDLChangeIconViewCoordinator(std::shared_ptr<KSViewPresenterProtocol> viewPresenter, std::string deviceKey,
                                  std::string deviceType, std::shared_ptr<KSServicesProvider> services)
        : viewPresenter(std::move(viewPresenter)), deviceKey(std::move(deviceKey)), deviceType(std::move(deviceType)),
          services(std::move(services)) {}

    static std::shared_ptr<KSDLChangeIconViewController> changeIconViewController();

    void start() override;

    bool respondsToWizardNavigation(KSWizardNavigationCall call) const override {
        return call == KSWizardNavigationCall::Back;
    }
    void wizardNavigationBackDidPress() override;
    void changeIconViewModelStateWasChangedWithDeviceType(std::optional<std::string> deviceType) override;
    void changeIconViewModelShowActivityWithCompletion(std::function<void()> completion) override;
    void changeIconViewModelHideActivityWithCompletion(std::function<void()> completion) override;
    void changeIconViewModelShowError(KSUILayerError error) override;

    std::function<void(std::optional<std::string>)> finishFlow;
    const std::shared_ptr<KSViewPresenterProtocol> viewPresenter;
    const std::string deviceKey;
    const std::string deviceType;
    const std::shared_ptr<KSServicesProvider> services;
    std::shared_ptr<platform::ViewController> activityViewController;
    std::shared_ptr<KSDLChangeIconViewController> iconViewController;

private:
    KSEditStepActivity activity_;  // the loader while the change runs
    void finish(std::optional<std::string> type);
    bool finished_ = false;
};

}  // namespace kestrune
