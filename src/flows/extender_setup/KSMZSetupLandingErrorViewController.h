#pragma once
// The landing's error screen: a title, a details text, Try again (primary) and Open settings (secondary). The
// landing coordinator picks the texts (not on the home Wi-Fi, or the gateway did not answer). It reports the
// state "MeshelError" for both kinds once it has appeared, and each button's action before telling the
// delegate.
//
//   auto error = KSMZViewControllersFactory::landingScreenErrorViewController();
//   error->delegate = coordinator;              // weak
//   error->setErrorTitle(title);  error->setErrorDetails(details);
//
// Trap: the bottom constraint only grows with the safe-area inset; a larger constant is kept.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMZSetupLandingErrorViewControllerDelegate {
public:
    virtual ~KSMZSetupLandingErrorViewControllerDelegate() = default;
    virtual void mzSetupLandingErrorTryAgainDidPress() = 0;
    virtual void mzSetupLandingErrorOpenSettingsDidPress() = 0;
};

class KSMZSetupLandingErrorViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "MeshelError";

    KSMZSetupLandingErrorViewController() { setDebugName("KSMZSetupLandingErrorViewController"); }

    std::weak_ptr<KSMZSetupLandingErrorViewControllerDelegate> delegate;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewSafeAreaInsetsDidChange() override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    const std::optional<std::string>& errorTitle() const { return errorTitle_; }
    void setErrorTitle(std::optional<std::string> title);
    const std::optional<std::string>& errorDetails() const { return errorDetails_; }
    void setErrorDetails(std::optional<std::string> details);

    void onTryAgainDidPress();
    void onOpenSettingsDidPress();

    std::shared_ptr<platform::Label> errorTitleLabel() const { return errorTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> errorDetailsLabel() const { return errorDetailsLabel_.lock(); }
    std::shared_ptr<KSRoundCornersButton> tryAgainButton() const { return tryAgainButton_.lock(); }
    std::shared_ptr<KSRoundCornersButton> openSettingsButton() const { return openSettingsButton_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> bottomConstraint() const { return bottomConstraint_.lock(); }

private:
    std::optional<std::string> errorTitle_;
    std::optional<std::string> errorDetails_;
    std::weak_ptr<platform::Label> errorTitleLabel_;
    std::weak_ptr<platform::Label> errorDetailsLabel_;
    std::weak_ptr<KSRoundCornersButton> tryAgainButton_;
    std::weak_ptr<KSRoundCornersButton> openSettingsButton_;
    std::weak_ptr<platform::LayoutConstraint> bottomConstraint_;
};

}  // namespace kestrune
