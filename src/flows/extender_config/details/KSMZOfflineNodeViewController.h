#pragma once
// The screen of an extender that is offline (storyboard "Meshel", identifier "offlineNodeInfo"): a title, an
// explanation and an Unpair button. Shown by the extender details flow and by the device list's details of an
// inactive extender.
//
//   auto screen = KSMZViewControllersFactory::offlineTopologyNodeDetailsViewController();
//   screen->setViewModel(model);
//
// Analytics state "MeshelDeviceList/OfflineDeviceInformation"; Unpair reports "UnpairMeshel" in it first.
#include <memory>
#include <optional>
#include <string>

#include "flows/extender_config/details/KSMZOfflineNodeViewModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMZOfflineNodeViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "MeshelDeviceList/OfflineDeviceInformation";
    static constexpr double kBottomConstant = 16;

    KSMZOfflineNodeViewController() { setDebugName("KSMZOfflineNodeViewController"); }

    const std::shared_ptr<KSMZOfflineNodeViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<KSMZOfflineNodeViewModel> viewModel) { viewModel_ = std::move(viewModel); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewSafeAreaInsetsDidChange() override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }
    void onUnpairDidPress();

    std::shared_ptr<platform::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<platform::Label> detailsLabel() const { return detailsLabel_.lock(); }
    std::shared_ptr<KSRoundCornersButton> unpairButton() const { return unpairButton_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> bottomConstraint() const { return bottomConstraint_; }

private:
    std::shared_ptr<KSMZOfflineNodeViewModel> viewModel_;
    std::weak_ptr<platform::Label> titleLabel_;
    std::weak_ptr<platform::Label> detailsLabel_;
    std::weak_ptr<KSRoundCornersButton> unpairButton_;
    std::shared_ptr<platform::LayoutConstraint> bottomConstraint_;
};

}  // namespace kestrune
