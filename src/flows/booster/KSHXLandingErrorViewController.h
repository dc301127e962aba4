#pragma once
// The landing's error screen: a title, a details text, a primary button and an optional secondary button. The
// main coordinator fills in the texts and what the buttons do for each error state of the landing.
//
//   auto screen = KSHXViewControllersFactory::landingScreenErrorViewController();
//   screen->setErrorTitle(text("txtLblNoInternetConnection"));
//   screen->setPrimaryButtonText(text("txtLblTryAgain"));
//   screen->onPrimaryAction = [weakCoordinator] { ... };
//   screen->setSecondaryButtonText("");      // empty or null: the second button is hidden
//
// Traps: the text setters update a loaded screen at once; the secondary button is hidden (its hidden-button
// constraint active) at each layout pass exactly when its text is empty or null.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"

namespace kestrune {

class KSHXLandingErrorViewController : public platform::ViewController {
public:
    KSHXLandingErrorViewController() { setDebugName("KSHXLandingErrorViewController"); }

    const std::optional<std::string>& errorTitle() const { return errorTitle_; }
    void setErrorTitle(std::optional<std::string> text);
    const std::optional<std::string>& errorDetails() const { return errorDetails_; }
    void setErrorDetails(std::optional<std::string> text);
    const std::optional<std::string>& primaryButtonText() const { return primaryButtonText_; }
    void setPrimaryButtonText(std::optional<std::string> text);
    const std::optional<std::string>& secondaryButtonText() const { return secondaryButtonText_; }
    void setSecondaryButtonText(std::optional<std::string> text);

    std::function<void()> onViewDidAppear;
    std::function<void()> onPrimaryAction;
    std::function<void()> onSecondaryAction;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewSafeAreaInsetsDidChange() override;

    void onPrimaryButtonDidPress();
    void onSecondaryButtonDidPress();

    std::shared_ptr<platform::Label> errorTitleLabel() const { return errorTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> errorDetailsLabel() const { return errorDetailsLabel_.lock(); }
    std::shared_ptr<KSRoundCornersButton> primaryButton() const { return primaryButton_.lock(); }
    std::shared_ptr<KSRoundCornersButton> secondaryButton() const { return secondaryButton_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> bottomConstraint() const { return bottomConstraint_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> secondaryButtonHiddenConstraint() const {
        return secondaryButtonHiddenConstraint_.lock();
    }

private:
    bool hasSecondaryButtonText() const { return secondaryButtonText_ && !secondaryButtonText_->empty(); }
    void requestLayout();

    std::optional<std::string> errorTitle_;
    std::optional<std::string> errorDetails_;
    std::optional<std::string> primaryButtonText_;
    std::optional<std::string> secondaryButtonText_;
    std::weak_ptr<platform::Label> errorTitleLabel_;
    std::weak_ptr<platform::Label> errorDetailsLabel_;
    std::weak_ptr<KSRoundCornersButton> primaryButton_;
    std::weak_ptr<KSRoundCornersButton> secondaryButton_;
    std::weak_ptr<platform::LayoutConstraint> bottomConstraint_;
    std::weak_ptr<platform::LayoutConstraint> secondaryButtonHiddenConstraint_;
    // The layout holds the constraints the outlets point at.
    std::vector<std::shared_ptr<platform::LayoutConstraint>> layoutConstraints_;
};

}  // namespace kestrune
