#pragma once
// The older device details screen ("deviceDetails" of the storyboard "DeviceList"): the table of a
// KSDLDeviceDetailsViewModel with its own Back item, section headers of the details look, Copy on rows that
// have a text, and the analytics of the name, icon and carousel actions.
//
//   auto screen = KSDLViewControllersFactory::deviceDetailsViewController();
//   screen->viewModel = model;                     // before the view loads
//   ks_addChildViewController(container, screen, true);   // the container takes the title and the Back item
//
// Refreshing runs while the screen shows: scheduled on viewWillAppear, stopped on viewWillDisappear. A model
// change retitles the navigation controller's top screen (the container) and reloads the table.
//
// Trap: only the name and icon rows take a tap; a tapped row is deselected at once.
#include <memory>
#include <optional>
#include <string>

#include "flows/device_list/details/KSDLDeviceDetailsViewModel.h"
#include "platform/ui/TableView.h"
#include "ui/KSButtons.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSDLDeviceDetailsViewController : public platform::TableViewController, public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "DeviceList/DeviceDetails";
    static constexpr double kEstimatedRowHeight = 123.0;
    static constexpr double kLastSectionFooterHeight = 32.0;

    KSDLDeviceDetailsViewController() : platform::TableViewController(platform::TableViewStyle::Grouped) {
        setDebugName("KSDLDeviceDetailsViewController");
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    // --- table ---
    std::int64_t numberOfSections(platform::TableView&) override;
    std::int64_t numberOfRows(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView&, const platform::IndexPath&) override;
    std::optional<double> heightForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<double> heightForFooter(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<platform::IndexPath> willSelectRow(platform::TableView&, const platform::IndexPath&) override;
    void didSelectRow(platform::TableView&, const platform::IndexPath&) override;
    bool shouldShowMenuForRow(platform::TableView&, const platform::IndexPath&) override;
    bool canPerformAction(platform::TableView&, platform::EditAction, const platform::IndexPath&) override;
    void performAction(platform::TableView&, platform::EditAction, const platform::IndexPath&) override;

    std::shared_ptr<KSDLDeviceDetailsViewModel> viewModel;
    std::shared_ptr<KSBarButtonItem> backBarButtonItem() const { return backBarButtonItem_; }

private:
    std::shared_ptr<KSBarButtonItem> backBarButtonItem_;
};

}  // namespace kestrune
