#include "flows/wifi_test/KSWTAdditionalInfoViewController.h"

#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"

namespace kestrune {

void KSWTAdditionalInfoViewController::viewDidLoad() {
    auto root = view();
    auto card = platform::View::make(platform::Rect{24, 180, 327, 360});
    card->setBackgroundColor(platform::Color::white(1));
    card->setAccessibilityIdentifier("additionalInfoCard");
    root->addSubview(card);
    double y = 16;
    auto label = [&](const char* identifier, double x, double width, bool advance) {
        auto l = std::make_shared<platform::Label>();
        l->setFrame(platform::Rect{x, y, width, 24});
        l->setFont(KSAppearance::brandFont(16));
        l->setAccessibilityIdentifier(identifier);
        card->addSubview(l);
        if (advance) y += 36;
        return l;
    };
    auto title = label("titleLabel", 16, 295, true);
    title->setFont(KSAppearance::brandFont(18));
    auto qualityTitle = label("wlanQualityTitleLabel", 16, 180, false);
    auto qualityValue = label("wlanQualityValueLabel", 200, 111, true);
    auto frequencyTitle = label("frequencyTitleLabel", 16, 180, false);
    auto frequencyValue = label("frequencyValueLabel", 200, 111, true);
    auto channelTitle = label("channelTitleLabel", 16, 180, false);
    auto channelValue = label("channelValueLabel", 200, 111, true);
    auto strengthTitle = label("signalStrengthTitleLabel", 16, 180, false);
    auto strengthValue = label("signalStrengthValueLabel", 200, 111, true);
    auto close = KSRoundCornersButton::makeButtonWithStyle(KSButtonStylePrimary);
    close->setFrame(platform::Rect{16, y + 16, 295, 48});
    close->setAccessibilityIdentifier("closeButton");
    card->addSubview(close);
    std::weak_ptr<KSWTAdditionalInfoViewController> weak =
        std::static_pointer_cast<KSWTAdditionalInfoViewController>(shared_from_this());
    close->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onCloseDidPress();
    });
    titleLabel_ = title;
    wlanQualityTitleLabel_ = qualityTitle;
    wlanQualityValueLabel_ = qualityValue;
    frequencyTitleLabel_ = frequencyTitle;
    frequencyValueLabel_ = frequencyValue;
    channelTitleLabel_ = channelTitle;
    channelValueLabel_ = channelValue;
    signalStrengthTitleLabel_ = strengthTitle;
    signalStrengthValueLabel_ = strengthValue;
    closeButton_ = close;
    if (!viewModel) return;
    title->setText(viewModel->title());
    qualityTitle->setText(viewModel->wlanQualityTitle());
    qualityValue->setText(viewModel->wlanQualityValue());
    frequencyTitle->setText(viewModel->frequencyTitle());
    frequencyValue->setText(viewModel->frequencyValue());
    channelTitle->setText(viewModel->channelTitle());
    channelValue->setText(viewModel->channelValue());
    strengthTitle->setText(viewModel->signalStrengthTitle());
    strengthValue->setText(viewModel->signalStrengthValue());
    close->setTitle(viewModel->ctaButtonTitle(), platform::kControlStateNormal);
    KSRoundCornersButton::applyStyle(KSButtonStylePrimary, *close);
}

void KSWTAdditionalInfoViewController::viewDidAppear(bool) {
    if (analyticsState_ && !analyticsState_->empty()) KSAnalytics::sharedInstance()->reportState(analyticsState_);
}

void KSWTAdditionalInfoViewController::onCloseDidPress() {
    KSAnalytics::sharedInstance()->reportAction(std::string("Close"), analyticsState_);
    if (viewModel && viewModel->onCloseDidPress) viewModel->onCloseDidPress();
}

}  // namespace kestrune
