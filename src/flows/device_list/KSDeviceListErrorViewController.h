#pragma once
// The device list's error screen, shown by the landing when the topology cannot be read: a title, a details
// text, Try again (primary) and Open settings (secondary). The landing chooses the texts and the analytics state
// and sets what the buttons do; the screen shows them and reports the presses.
//
//   auto model = std::make_shared<KSDeviceListErrorViewModel>(title, details, "DeviceListErrorNoInternet");
//   model->onRetryDidPressHandler = [weakLanding] { ... full refresh ... };
//   model->onSettingsDidPressHandler = [] { ... open the system settings ... };
//   screen->viewModel = model;               // before the screen loads
//
// Trap: "Retry" is reported after the handler ran, so in the error screen's state although the landing has
// already left it; the bottom constraint only grows with the safe area.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSDeviceListErrorViewModel {
public:
    KSDeviceListErrorViewModel(std::string errorTitle, std::string errorDetails, std::string analyticsContext)
        : errorTitle_(std::move(errorTitle)),
          errorDetails_(std::move(errorDetails)),
          analyticsContext_(std::move(analyticsContext)) {}

    const std::string& errorTitle() const { return errorTitle_; }
    const std::string& errorDetails() const { return errorDetails_; }
    const std::string& analyticsContext() const { return analyticsContext_; }
    /// The text of "txtNetworkRequestErrorBtnTryAgain".
    std::string tryAgainButtonTitle() const;
    /// The text of "txtNetworkRequestErrorBtnOpenSettings".
    std::string settingsButtonTitle() const;

    std::function<void()> onRetryDidPressHandler;
    std::function<void()> onSettingsDidPressHandler;

private:
    const std::string errorTitle_;
    const std::string errorDetails_;
    const std::string analyticsContext_;
};

class KSDeviceListErrorViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    KSDeviceListErrorViewController() { setDebugName("KSDeviceListErrorViewController"); }

    std::shared_ptr<KSDeviceListErrorViewModel> viewModel;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewSafeAreaInsetsDidChange() override;
    std::optional<std::string> analyticsState() const override;

    void onTryAgainDidPress();
    void onOpenSettingsDidPress();

    std::shared_ptr<platform::Label> errorTitleLabel() const { return errorTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> errorDetailsLabel() const { return errorDetailsLabel_.lock(); }
    std::shared_ptr<KSRoundCornersButton> tryAgainButton() const { return tryAgainButton_.lock(); }
    std::shared_ptr<KSRoundCornersButton> openSettingsButton() const { return openSettingsButton_.lock(); }
    const std::shared_ptr<platform::LayoutConstraint>& bottomConstraint() const { return bottomConstraint_; }

private:
    std::weak_ptr<platform::Label> errorTitleLabel_;
    std::weak_ptr<platform::Label> errorDetailsLabel_;
    std::weak_ptr<KSRoundCornersButton> tryAgainButton_;
    std::weak_ptr<KSRoundCornersButton> openSettingsButton_;
    std::shared_ptr<platform::LayoutConstraint> bottomConstraint_;
};

}  // namespace kestrune
