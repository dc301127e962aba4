/*
 * Builds the error screen's views in code, fills them from the view model and sends button presses
 * to the model's handlers before reporting them to analytics. loadView lays out two wrapping
 * labels and two buttons in a fixed 375-point-wide root, keeps only weak references to them and
 * owns the bottom constraint. viewDidLoad styles the buttons and, only when a model is set, writes
 * its texts, so the model must be assigned before the view loads. viewWillAppear reports the
 * model's analytics context as the screen state.
 */
#include "flows/device_list/KSDeviceListErrorViewController.h"

#include <algorithm>

#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

std::string KSDeviceListErrorViewModel::tryAgainButtonTitle() const {
    // Both button titles come from the common factory's localized strings, so the texts change
    // with the app's language, not with the model's error.
    return KSCommonViewControllersFactory::localizedString("txtNetworkRequestErrorBtnTryAgain");
}

std::string KSDeviceListErrorViewModel::settingsButtonTitle() const {
    return KSCommonViewControllersFactory::localizedString("txtNetworkRequestErrorBtnOpenSettings");
}

void KSDeviceListErrorViewController::loadView() {
    // Fixed frames: a 24-point inset on each side gives 327 width in the 375 root; the buttons sit
    // at 560 and 620 with height 48, leaving 12 points between them.
    auto root = platform::View::make(platform::Rect{0, 0, 375, 700});
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{24, 120, 327, 30});
    // Zero lines lets the title wrap onto as many lines as its text needs; the details label does
    // the same.
    title->setNumberOfLines(0);
    title->setAccessibilityIdentifier("errorTitleLabel");
    auto details = std::make_shared<platform::Label>();
    details->setFrame(platform::Rect{24, 160, 327, 80});
    details->setNumberOfLines(0);
    details->setAccessibilityIdentifier("errorDetailsLabel");
    auto tryAgain = std::make_shared<KSRoundCornersButton>();
    tryAgain->setFrame(platform::Rect{24, 560, 327, 48});
    tryAgain->setAccessibilityIdentifier("tryAgainButton");
    auto settings = std::make_shared<KSRoundCornersButton>();
    settings->setFrame(platform::Rect{24, 620, 327, 48});
    settings->setAccessibilityIdentifier("openSettingsButton");
    // The root view holds the subviews strongly, while the fields below are weak, so the labels
    // and buttons live exactly as long as the root view does.
    for (const auto& view : std::vector<std::shared_ptr<platform::View>>{title, details, tryAgain, settings})
        root->addSubview(view);
    // shared_from_this requires the controller to already be owned by a shared_ptr when loadView
    // runs. The actions capture a weak pointer so the buttons do not keep their controller alive;
    // a press after the controller is gone does nothing.
    std::weak_ptr<KSDeviceListErrorViewController> weak =
        std::static_pointer_cast<KSDeviceListErrorViewController>(shared_from_this());
    tryAgain->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onTryAgainDidPress();
    });
    settings->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onOpenSettingsDidPress();
    });
    // The constraint starts at a constant of 24 and afterwards only grows toward the bottom
    // safe-area inset.
    bottomConstraint_ = platform::LayoutConstraint::make("bottomConstraint", 24, settings);
    errorTitleLabel_ = title;
    errorDetailsLabel_ = details;
    tryAgainButton_ = tryAgain;
    openSettingsButton_ = settings;
    setView(root);
}

void KSDeviceListErrorViewController::viewDidLoad() {
    auto tryAgain = tryAgainButton();
    auto settings = openSettingsButton();
    // Styling happens even without a model, so the buttons keep their look but get no titles.
    KSRoundCornersButton::applyStyle(KSButtonStylePrimary, *tryAgain);
    KSRoundCornersButton::applyStyle(KSButtonStyleSecondary, *settings);
    // Without a model the labels stay empty and the buttons untitled.
    if (!viewModel) return;
    tryAgain->setTitle(viewModel->tryAgainButtonTitle(), platform::kControlStateNormal);
    settings->setTitle(viewModel->settingsButtonTitle(), platform::kControlStateNormal);
    errorTitleLabel()->setText(viewModel->errorTitle());
    errorDetailsLabel()->setText(viewModel->errorDetails());
}

void KSDeviceListErrorViewController::viewWillAppear(bool) {
    // With no model analyticsState() is nullopt, so the report carries no state.
    KSAnalytics::sharedInstance()->reportState(analyticsState());
}

void KSDeviceListErrorViewController::viewSafeAreaInsetsDidChange() {
    if (!bottomConstraint_) return;
    // Before loadView there is no constraint and nothing happens. Taking the max means the
    // constant never shrinks: with constant 24 and inset 34 it becomes 34, and a later inset of 0
    // leaves it at 34.
    bottomConstraint_->setConstant(std::max(bottomConstraint_->constant(), view()->safeAreaInsets().bottom));
}

std::optional<std::string> KSDeviceListErrorViewController::analyticsState() const {
    if (!viewModel) return std::nullopt;
    return viewModel->analyticsContext();
}

void KSDeviceListErrorViewController::onTryAgainDidPress() {
    // The model may go with this screen when the handler replaces it: keep both for the report.
    auto keep = std::static_pointer_cast<KSDeviceListErrorViewController>(shared_from_this());
    auto model = viewModel;
    if (model && model->onRetryDidPressHandler) model->onRetryDidPressHandler();
    // The report runs after the handler and reads analyticsState() from whatever viewModel holds
    // at that point.
    KSAnalytics::sharedInstance()->reportAction(std::string("Retry"), analyticsState());
}

void KSDeviceListErrorViewController::onOpenSettingsDidPress() {
    // This path also keeps the controller alive, but calls the handler through viewModel directly,
    // without a local copy of the model.
    auto keep = std::static_pointer_cast<KSDeviceListErrorViewController>(shared_from_this());
    if (viewModel && viewModel->onSettingsDidPressHandler) viewModel->onSettingsDidPressHandler();
    KSAnalytics::sharedInstance()->reportAction(std::string("OpenSystemSettings"), analyticsState());
}

}  // namespace kestrune
