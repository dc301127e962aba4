#include "flows/booster/KSHXLandingErrorViewController.h"

#include <algorithm>

namespace kestrune {

void KSHXLandingErrorViewController::loadView() {
    auto root = platform::View::make(platform::Rect{0, 0, 375, 700});
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{24, 120, 327, 30});
    title->setNumberOfLines(0);
    title->setAccessibilityIdentifier("errorTitleLabel");
    auto details = std::make_shared<platform::Label>();
    details->setFrame(platform::Rect{24, 160, 327, 80});
    details->setNumberOfLines(0);
    details->setAccessibilityIdentifier("errorDetailsLabel");
    auto primary = std::make_shared<KSRoundCornersButton>();
    primary->setFrame(platform::Rect{24, 560, 327, 48});
    primary->setAccessibilityIdentifier("primaryButton");
    auto secondary = std::make_shared<KSRoundCornersButton>();
    secondary->setFrame(platform::Rect{24, 620, 327, 48});
    secondary->setAccessibilityIdentifier("secondaryButton");
    for (const auto& view : std::vector<std::shared_ptr<platform::View>>{title, details, primary, secondary})
        root->addSubview(view);
    std::weak_ptr<KSHXLandingErrorViewController> weak =
        std::static_pointer_cast<KSHXLandingErrorViewController>(shared_from_this());
    primary->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onPrimaryButtonDidPress();
    });
    secondary->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onSecondaryButtonDidPress();
    });
    auto bottom = platform::LayoutConstraint::make("bottomConstraint", 24, secondary);
    auto hidden = platform::LayoutConstraint::make("secondaryButtonHiddenConstraint", 0, secondary);
    bottom->setActive(true);
    layoutConstraints_ = {bottom, hidden};
    bottomConstraint_ = bottom;
    secondaryButtonHiddenConstraint_ = hidden;
    errorTitleLabel_ = title;
    errorDetailsLabel_ = details;
    primaryButton_ = primary;
    secondaryButton_ = secondary;
    setView(root);
}

void KSHXLandingErrorViewController::viewDidLoad() {
    auto primary = primaryButton();
    auto secondary = secondaryButton();
    KSRoundCornersButton::applyStyle(KSButtonStylePrimary, *primary);
    KSRoundCornersButton::applyStyle(KSButtonStyleSecondary, *secondary);
    errorTitleLabel()->setText(errorTitle_);
    errorDetailsLabel()->setText(errorDetails_);
    primary->setTitle(primaryButtonText_, platform::kControlStateNormal);
    if (hasSecondaryButtonText()) secondary->setTitle(secondaryButtonText_, platform::kControlStateNormal);
    viewDidLayoutSubviews();
}

void KSHXLandingErrorViewController::requestLayout() {
    if (viewIfLoaded()) view()->setNeedsLayout();
}

void KSHXLandingErrorViewController::setErrorTitle(std::optional<std::string> text) {
    errorTitle_ = std::move(text);
    if (auto label = errorTitleLabel()) label->setText(errorTitle_);
}

void KSHXLandingErrorViewController::setErrorDetails(std::optional<std::string> text) {
    errorDetails_ = std::move(text);
    if (auto label = errorDetailsLabel()) label->setText(errorDetails_);
}

void KSHXLandingErrorViewController::setPrimaryButtonText(std::optional<std::string> text) {
    primaryButtonText_ = std::move(text);
    if (auto button = primaryButton()) button->setTitle(primaryButtonText_, platform::kControlStateNormal);
    requestLayout();
}

void KSHXLandingErrorViewController::setSecondaryButtonText(std::optional<std::string> text) {
    secondaryButtonText_ = std::move(text);
    if (auto button = secondaryButton()) button->setTitle(secondaryButtonText_, platform::kControlStateNormal);
    requestLayout();
}

void KSHXLandingErrorViewController::viewDidAppear(bool) {
    if (onViewDidAppear) {
        auto handler = onViewDidAppear;
        handler();
    }
}

void KSHXLandingErrorViewController::viewDidLayoutSubviews() {
    const bool hide = !hasSecondaryButtonText();
    if (auto constraint = secondaryButtonHiddenConstraint()) constraint->setActive(hide);
    // The active constraint takes the button's height away: it is not there to be seen or touched.
    if (auto button = secondaryButton()) button->setHidden(hide);
}

void KSHXLandingErrorViewController::viewSafeAreaInsetsDidChange() {
    auto constraint = bottomConstraint();
    if (!constraint) return;
    constraint->setConstant(std::max(constraint->constant(), view()->safeAreaInsets().bottom));
}

void KSHXLandingErrorViewController::onPrimaryButtonDidPress() {
    auto keep = shared_from_this();  // the handler may replace this screen
    if (onPrimaryAction) {
        auto handler = onPrimaryAction;
        handler();
    }
}

void KSHXLandingErrorViewController::onSecondaryButtonDidPress() {
    auto keep = shared_from_this();
    if (onSecondaryAction) {
        auto handler = onSecondaryAction;
        handler();
    }
}

}  // namespace kestrune
