#include "flows/extender_setup/KSMZSetupLandingErrorViewController.h"

#include <algorithm>

#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSMZSetupLandingErrorViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 700});
    auto title = std::make_shared<platform::Label>(platform::Rect{24, 120, 327, 30});
    title->setNumberOfLines(0);
    title->setAccessibilityIdentifier("errorTitleLabel");
    auto details = std::make_shared<platform::Label>(platform::Rect{24, 160, 327, 80});
    details->setNumberOfLines(0);
    details->setAccessibilityIdentifier("errorDetailsLabel");
    auto tryAgain = std::make_shared<KSRoundCornersButton>();
    tryAgain->setFrame(platform::Rect{24, 560, 327, 48});
    tryAgain->setAccessibilityIdentifier("tryAgainButton");
    auto settings = std::make_shared<KSRoundCornersButton>();
    settings->setFrame(platform::Rect{24, 620, 327, 48});
    settings->setAccessibilityIdentifier("openSettingsButton");
    for (const auto& view : std::vector<std::shared_ptr<platform::View>>{title, details, tryAgain, settings})
        root->addSubview(view);
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    tryAgain->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = std::dynamic_pointer_cast<KSMZSetupLandingErrorViewController>(weak.lock()))
            self->onTryAgainDidPress();
    });
    settings->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = std::dynamic_pointer_cast<KSMZSetupLandingErrorViewController>(weak.lock()))
            self->onOpenSettingsDidPress();
    });
    // The layout owns its constraints; the screen keeps an outlet.
    auto bottom = platform::LayoutConstraint::make("bottomConstraint", 24, settings);
    bottom->setActive(true);
    bottomConstraint_ = bottom;
    errorTitleLabel_ = title;
    errorDetailsLabel_ = details;
    tryAgainButton_ = tryAgain;
    openSettingsButton_ = settings;
    setView(root);
}

void KSMZSetupLandingErrorViewController::viewDidLoad() {
    auto tryAgain = tryAgainButton();
    auto settings = openSettingsButton();
    KSRoundCornersButton::applyStyle(KSButtonStylePrimary, *tryAgain);
    tryAgain->setTitle(KSCommonViewControllersFactory::localizedString("txtNetworkRequestErrorBtnTryAgain"),
                       platform::kControlStateNormal);
    KSRoundCornersButton::applyStyle(KSButtonStyleSecondary, *settings);
    settings->setTitle(KSCommonViewControllersFactory::localizedString("txtNetworkRequestErrorBtnOpenSettings"),
                       platform::kControlStateNormal);
    errorTitleLabel()->setText(errorTitle_);
    errorDetailsLabel()->setText(errorDetails_);
}

void KSMZSetupLandingErrorViewController::setErrorTitle(std::optional<std::string> title) {
    errorTitle_ = std::move(title);
    if (isViewLoaded()) errorTitleLabel()->setText(errorTitle_);
}

void KSMZSetupLandingErrorViewController::setErrorDetails(std::optional<std::string> details) {
    errorDetails_ = std::move(details);
    if (isViewLoaded()) errorDetailsLabel()->setText(errorDetails_);
}

void KSMZSetupLandingErrorViewController::viewDidAppear(bool) {
    KSAnalytics::sharedInstance()->reportState(analyticsState());
}

void KSMZSetupLandingErrorViewController::viewSafeAreaInsetsDidChange() {
    auto bottom = bottomConstraint();
    if (!bottom) return;
    bottom->setConstant(std::max(bottom->constant(), view()->safeAreaInsets().bottom));
}

void KSMZSetupLandingErrorViewController::onTryAgainDidPress() {
    KSAnalytics::sharedInstance()->reportAction("Retry", analyticsState());
    // The delegate replaces this screen: keep it until the call has returned.
    auto keep = shared_from_this();
    if (auto owner = delegate.lock()) owner->mzSetupLandingErrorTryAgainDidPress();
}

void KSMZSetupLandingErrorViewController::onOpenSettingsDidPress() {
    KSAnalytics::sharedInstance()->reportAction("OpenSystemSettings", analyticsState());
    auto keep = shared_from_this();
    if (auto owner = delegate.lock()) owner->mzSetupLandingErrorOpenSettingsDidPress();
}

}  // namespace kestrune
