#pragma once
// The device list screen: the landing's child once the discovery has finished. A table of the sections and
// rows of its KSDeviceListViewModel with a search bar as the table's header; a tapped item row goes to the
// model's onShowDeviceDetailsHandler. Analytics state "DeviceList".
//
//   auto screen = KSDLViewControllersFactory::deviceListViewController();
//   screen->viewModel = model;                // before the screen loads
//
// Traps:
// - The silent refresh runs only between viewWillAppear and viewWillDisappear (the model's timer).
// - Leaving the screen while searching ends the search and shows the navigation bar again.
// - A search that matches nothing shows the "deviceListSearchNoResults" placeholder as the table's background.
#include <memory>
#include <optional>

#include "flows/device_list/KSDeviceListViewModel.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/TableView.h"
#include "ui/KSContentAction.h"

namespace kestrune {

class KSDeviceListViewController : public platform::TableViewController,
                                   public platform::SearchResultsUpdating,
                                   public platform::SearchBarDelegate,
                                   public KSAnalyticsProvider {
public:
    static constexpr const char* kAnalyticsState = "DeviceList";
    /// The footer after the last section; the others show none.
    static constexpr double kLastSectionFooterHeight = 32.0;

    KSDeviceListViewController();

    std::shared_ptr<KSDeviceListViewModel> viewModel;
    const std::shared_ptr<platform::SearchController>& searchController() const { return searchController_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> analyticsState() const override { return std::string(kAnalyticsState); }

    // --- table ---
    std::int64_t numberOfSections(platform::TableView&) override;
    std::int64_t numberOfRows(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::TableViewCell> cellForRow(platform::TableView& table,
                                                        const platform::IndexPath& indexPath) override;
    std::optional<double> heightForRow(platform::TableView& table, const platform::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(platform::TableView&, std::int64_t section) override;
    std::shared_ptr<platform::View> viewForHeader(platform::TableView&, std::int64_t section) override;
    std::optional<double> heightForFooter(platform::TableView&, std::int64_t section) override;
    std::optional<platform::IndexPath> willSelectRow(platform::TableView&, const platform::IndexPath& indexPath) override;
    void didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) override;

    // --- search ---
    void updateSearchResults(platform::SearchController& controller) override;
    void searchBarTextDidBeginEditing(platform::SearchBar&) override;
    void searchBarTextDidChange(platform::SearchBar&, const std::string& text) override;
    void searchBarCancelButtonClicked(platform::SearchBar&) override;

    void updateEmptyPlaceholderVisibility();
    void showPlaceholderView();
    void hidePlaceholderView();

private:
    std::shared_ptr<platform::SearchController> searchController_;
};

}  // namespace kestrune
