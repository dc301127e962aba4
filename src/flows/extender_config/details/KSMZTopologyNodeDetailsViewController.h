#pragma once
// The details of an active paired extender (storyboard "Meshel", identifier "topologyNodeDetails"): the table of
// its KSMZTopologyNodeDetailsViewModel and an Unpair button under it. Only the name row and weak links of the
// chain can be selected.
//
//   auto screen = KSMZViewControllersFactory::topologyNodeDetailsViewController();
//   screen->viewModel = model;               // before the screen loads
//
// Analytics state "MeshelDeviceList/DeviceInformation" (reported each time it has appeared), with the actions
// "ConnectionQuality", "ChangeName", "ChangeBrightness" and "UnpairMeshel". A brightness change still waiting for
// the slider to settle is sent when the screen starts to disappear (Back, a swipe, the flow ending).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewModel.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSMZTopologyNodeDetailsViewController : public platform::ViewController,
                                              public platform::TableViewDataSource,
                                              public platform::TableViewDelegate,
                                              public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "MeshelDeviceList/DeviceInformation";
    static constexpr double kEstimatedRowHeight = 106.0;

    KSMZTopologyNodeDetailsViewController() { setDebugName("KSMZTopologyNodeDetailsViewController"); }

    std::shared_ptr<KSMZTopologyNodeDetailsViewModel> viewModel;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    /// Sends a brightness change still waiting for the slider to settle.
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }
    void onUnpairDidPress();

    std::shared_ptr<platform::TableView> tableView() const { return tableView_.lock(); }
    std::shared_ptr<KSRoundCornersButton> unpairButton() const { return unpairButton_.lock(); }

    // --- table ---
    std::int64_t numberOfSections(platform::TableView&) override;
    std::int64_t numberOfRows(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRow(platform::TableView&, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<double> heightForFooter(platform::TableView&, std::int64_t section) override;
    std::optional<platform::IndexPath> willSelectRow(platform::TableView&, const platform::IndexPath& indexPath) override;
    void didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) override;

private:
    void reportAction(const char* action) const;

    std::weak_ptr<platform::TableView> tableView_;
    std::weak_ptr<KSRoundCornersButton> unpairButton_;
};

}  // namespace kestrune
