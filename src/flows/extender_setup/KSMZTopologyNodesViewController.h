#pragma once
// The paired-extender list of the extender setup landing: one row per paired extender (icon, name, what it is
// connected to) in a vertical stack, and the Add button below. While it is on screen its view model refreshes
// the rows from the gateway every 5 s (the first refresh one period after the screen appears).
//
//   auto list = KSMZViewControllersFactory::topologyNodesViewController();
//   list->viewModel = KSMZTopologyNodesViewModel::make(nodes, services);   // before the screen loads
//
// A row press reports "DeviceInformation" ("OfflineDeviceInformation" for an inactive extender) and asks the
// view model's delegate for the details; a new name handed back replaces the row's title at once. The view
// model's delegate is the flow's coordinator: without it (the flow has ended) appearing starts no refresh.
#include <memory>
#include <optional>
#include <string>

#include "flows/extender_setup/KSMZTopologyNodesViewModel.h"
#include "flows/extender_setup/KSTopologyNodeButton.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMZTopologyNodesViewController : public platform::ViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "MeshelDeviceList";
    static constexpr double kRowHeight = 64.0;

    KSMZTopologyNodesViewController() { setDebugName("KSMZTopologyNodesViewController"); }

    std::shared_ptr<KSMZTopologyNodesViewModel> viewModel;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewSafeAreaInsetsDidChange() override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    void onAddDidPress();
    void refillStackView();
    static std::shared_ptr<KSTopologyNodeButton> createNodeButton();

    std::shared_ptr<KSRoundCornersButton> addMZButton() const { return addMZButton_.lock(); }
    std::shared_ptr<platform::StackView> stackView() const { return stackView_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> bottomIndent() const { return bottomIndent_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> stackViewBottomIndent() const { return stackViewBottomIndent_.lock(); }

private:
    std::weak_ptr<KSRoundCornersButton> addMZButton_;
    std::weak_ptr<platform::StackView> stackView_;
    std::weak_ptr<platform::LayoutConstraint> bottomIndent_;
    std::weak_ptr<platform::LayoutConstraint> stackViewBottomIndent_;
};

}  // namespace kestrune
