#pragma once
// The Wi-Fi test's learn-more sheet (storyboard "WLANTest", identifier "additionalInfo"): title, quality,
// band, channel and signal strength of the rated node, and a Close button. Shown in an overlay.
//
//   auto sheet = KSWTViewControllersFactory::additionalInfoViewController();
//   sheet->viewModel = model;  sheet->setAnalyticsState("WLANTest/ConnectionGood/LearnMore");
//
// It reports its state after it appeared (unless empty), and Close reports "Close" in that state before it
// calls the model.
#include <memory>
#include <optional>
#include <string>

#include "flows/wifi_test/KSWTAdditionalInfoViewModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSWTAdditionalInfoViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    KSWTAdditionalInfoViewController() { setDebugName("KSWTAdditionalInfoViewController"); }

    std::shared_ptr<KSWTAdditionalInfoViewModel> viewModel;
    std::optional<std::string> analyticsState() const override { return analyticsState_; }
    void setAnalyticsState(std::optional<std::string> state) { analyticsState_ = std::move(state); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void onCloseDidPress();

    // --- outlets ---
    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> wlanQualityTitleLabel() const { return wlanQualityTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> wlanQualityValueLabel() const { return wlanQualityValueLabel_.lock(); }
    std::shared_ptr<platform::Label> frequencyTitleLabel() const { return frequencyTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> frequencyValueLabel() const { return frequencyValueLabel_.lock(); }
    std::shared_ptr<platform::Label> channelTitleLabel() const { return channelTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> channelValueLabel() const { return channelValueLabel_.lock(); }
    std::shared_ptr<platform::Label> signalStrengthTitleLabel() const { return signalStrengthTitleLabel_.lock(); }
    std::shared_ptr<platform::Label> signalStrengthValueLabel() const { return signalStrengthValueLabel_.lock(); }
    std::shared_ptr<KSRoundCornersButton> closeButton() const { return closeButton_.lock(); }

private:
    std::optional<std::string> analyticsState_;
    std::weak_ptr<platform::Label> titleLabel_, wlanQualityTitleLabel_, wlanQualityValueLabel_, frequencyTitleLabel_,
        frequencyValueLabel_, channelTitleLabel_, channelValueLabel_, signalStrengthTitleLabel_,
        signalStrengthValueLabel_;
    std::weak_ptr<KSRoundCornersButton> closeButton_;
};

}  // namespace kestrune
