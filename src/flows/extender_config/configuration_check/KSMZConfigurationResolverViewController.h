#pragma once
// The screen of one Wi-Fi configuration issue: severity icon, title, explanation, an optional band-steering
// link, Back and Cancel in the bar, and at the bottom the fix button and (for an issue that is not critical)
// Skip. The fix asks for the merge confirmation where needed, lets the delegate put up its overlay, runs the
// view model's fix, waits 10 s for the gateway to settle and then tells the delegate it is done, whatever the
// fix's outcome.
//
//   auto screen = KSMZViewControllersFactory::configurationResolverViewController();
//   screen->viewModel = model;  screen->delegate = coordinator;   // before the view loads
//
// Traps: the 10 s wait keeps the screen alive, so the delegate hears of the end even when the screen was
// dismissed meanwhile; it is bound to the flow the fix was confirmed in (ks_bindScoped), so the check that follows
// belongs to that flow, and nothing follows once it has ended. Texts are read once, when the view loads.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSConfirmedChange;

class KSMZConfigurationResolverViewControllerDelegate : public KSWizardNavigationDelegate {
public:
    /// Put up the fixing overlay, then call the completion.
    virtual void configurationResolverWillStartResolvingIssueWithCompletion(std::function<void()> completion) = 0;
    /// The fix was sent and the wait is over.
    virtual void configurationResolverDidFinishResolvingIssue() = 0;
    virtual void configurationResolverDidSkipResolvingIssue() = 0;
    virtual void configurationResolverLearnMoreDidPress() = 0;
    /// Ask the user; the completion takes true only when confirmed.
    virtual void configurationResolverConfirmationRequiredWithCompletion(std::function<void(bool)> completion) = 0;
};

class KSMZConfigurationResolverViewController : public platform::ViewController,
                                                public KSContentActionsProvider,
                                                public KSAnalyticsProvider {
public:
    /// How long the gateway is given after a fix before the configuration is checked again.
    static constexpr double kSettleDelay = 10.0;

    KSMZConfigurationResolverViewController() { setDebugName("KSMZConfigurationResolverViewController"); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    std::vector<std::shared_ptr<KSContentAction>> actions() override;
    /// The issue's state, or "UNKNOWN" without an issue.
    std::optional<std::string> analyticsState() const override;

    // --- events ---
    void fixButtonDidPress();
    void skipButtonDidPress();
    void backButtonDidPress();
    void cancelButtonDidPress();
    void learnMoreButtonDidPress();

    std::shared_ptr<KSMZConfigurationResolverViewModel> viewModel;
    std::weak_ptr<KSMZConfigurationResolverViewControllerDelegate> delegate;

    // --- outlets ---
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }
    std::shared_ptr<platform::ImageView> severityIconImageView() const { return severityIconImageView_.lock(); }
    std::shared_ptr<KSInfoButton> learnMoreButton() const { return learnMoreButton_.lock(); }
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_; }
    std::shared_ptr<KSBarButtonItem> cancelBarButtonItem() const { return cancelBarButtonItem_; }
    /// Active only while the band-steering link is hidden.
    std::shared_ptr<platform::LayoutConstraint> hiddenSteeringBandButtonConstraint() const {
        return hiddenSteeringBandButtonConstraint_;
    }

    /// From the fix button's press until the fix's wait is over (or its question declined): the fix button is
    /// not live meanwhile, and comes back for an issue the check finds again.
    bool isFixing() const { return fixing_; }

private:
    void startResolving();
    void sendFix();
    void setFixing(bool fixing);
    void reportAction(const std::optional<std::string>& action) const;
    bool fixing_ = false;
    std::shared_ptr<KSConfirmedChange> pendingFix_;  // the fix pressed and not sent yet

    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    std::weak_ptr<platform::ImageView> severityIconImageView_;
    std::weak_ptr<KSInfoButton> learnMoreButton_;
    std::shared_ptr<KSBarButtonItem> backBarButtonItem_;
    std::shared_ptr<KSBarButtonItem> cancelBarButtonItem_;
    std::shared_ptr<platform::LayoutConstraint> hiddenSteeringBandButtonConstraint_;
};

}  // namespace kestrune
