#pragma once
// The grouping chooser's screen: a title, two radio buttons (by connection type, by network device) and Done.
// Analytics state "DeviceList/ChangeGrouping"; each radio press is reported, changed or not.
//
//   auto screen = KSDLViewControllersFactory::groupingTypeViewController();
//   screen->viewModel = model;    // before the screen loads
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/KSDLGroupingViewModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSDLGroupingViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "DeviceList/ChangeGrouping";

    KSDLGroupingViewController() { setDebugName("KSDLGroupingViewController"); }

    std::shared_ptr<KSDLGroupingViewModel> viewModel;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    void onRadio1DidPress();
    void onRadio2DidPress();
    void onDoneDidPress();

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<KSRadioButton> radioButton1() const { return radioButton1_.lock(); }
    std::shared_ptr<KSRadioButton> radioButton2() const { return radioButton2_.lock(); }
    std::shared_ptr<KSRoundCornersButton> doneButton() const { return doneButton_.lock(); }

private:
    void press(const std::shared_ptr<KSRadioButton>& pressed, const std::shared_ptr<KSRadioButton>& other,
               std::uint64_t index, const char* action);

    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<KSRadioButton> radioButton1_;
    std::weak_ptr<KSRadioButton> radioButton2_;
    std::weak_ptr<KSRoundCornersButton> doneButton_;
};

}  // namespace kestrune
