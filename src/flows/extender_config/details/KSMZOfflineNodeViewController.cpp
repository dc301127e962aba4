#include "flows/extender_config/details/KSMZOfflineNodeViewController.h"

#include <algorithm>

#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSMZOfflineNodeViewController::viewDidLoad() {
    auto root = view();
    auto title = std::make_shared<platform::Label>();
    title->setFrame(platform::Rect{16, 32, 343, 28});
    title->setFont(KSAppearance::brandFont(20));
    title->setAccessibilityIdentifier("titleLabel");
    title->setText(KSCommonViewControllersFactory::localizedString("mzTopologyNodeOfflineTitle"));
    auto details = std::make_shared<platform::Label>();
    details->setFrame(platform::Rect{16, 72, 343, 120});
    details->setNumberOfLines(0);
    details->setAccessibilityIdentifier("detailsLabel");
    details->setText(KSCommonViewControllersFactory::localizedString("mzTopologyNodeOfflineDetails"));
    auto unpair = KSRoundCornersButton::makeButtonWithStyle(KSButtonStyleDestructive);
    unpair->setFrame(platform::Rect{16, 600, 343, 48});
    unpair->setAccessibilityIdentifier("unpairButton");
    unpair->setTitle(KSCommonViewControllersFactory::localizedString("deviceDetailsUnpairButtonTitle"),
                     platform::kControlStateNormal);
    KSRoundCornersButton::applyStyle(KSButtonStyleDestructive, *unpair);
    std::weak_ptr<KSMZOfflineNodeViewController> weak =
        std::static_pointer_cast<KSMZOfflineNodeViewController>(shared_from_this());
    unpair->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onUnpairDidPress();
    });
    for (const auto& v : std::vector<std::shared_ptr<platform::View>>{title, details, unpair}) root->addSubview(v);
    bottomConstraint_ = platform::LayoutConstraint::make("bottom", kBottomConstant, unpair);
    bottomConstraint_->setActive(true);
    titleLabel_ = title;
    detailsLabel_ = details;
    unpairButton_ = unpair;
    if (!viewModel_) return;
    // Not live while an unpair is on its way.
    viewModel_->onUnpairingDidChange = [weak] {
        auto self = weak.lock();
        auto button = self ? self->unpairButton() : nullptr;
        if (button && self->viewModel_) button->setEnabled(!self->viewModel_->isUnpairing());
    };
    unpair->setEnabled(!viewModel_->isUnpairing());
}

void KSMZOfflineNodeViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSMZOfflineNodeViewController::viewSafeAreaInsetsDidChange() {
    if (!bottomConstraint_) return;
    bottomConstraint_->setConstant(std::max(bottomConstraint_->constant(), view()->safeAreaInsets().bottom));
}

void KSMZOfflineNodeViewController::onUnpairDidPress() {
    KSAnalytics::sharedInstance()->reportAction(std::string("UnpairMeshel"), analyticsState());
    if (viewModel_) viewModel_->unapirDidPress();
}

}  // namespace kestrune
