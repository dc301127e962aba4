/*
 * Drives the device list table from its KSDeviceListViewModel: every data-source and delegate call
 * forwards to the model, and answers zero or a default when no model is set. viewDidLoad wires the
 * model's onModelDidChange to a reload plus a placeholder check, registers the two cell kinds and
 * installs the search bar as the table header, whose text then reaches the model through
 * applyFilterString. Appearing starts the model's silent refresh; disappearing stops it, ends any
 * active search and removes the no-results placeholder. A tap passes willSelectRow only for items
 * with details, then goes to the model's details handler.
 */
#include "flows/device_list/KSDeviceListViewController.h"

#include <limits>

#include "flows/device_list/KSConnectedDevicePlaceholderTableViewCell.h"
#include "flows/device_list/KSConnectedDeviceTableViewCell.h"
#include "flows/device_list/KSTopologyDetailsHeaderView.h"
#include "platform/ui/NavigationController.h"
#include "support/KSAnalytics.h"
#include "ui/KSAppearance.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSEmptyPlaceholderView.h"

namespace kestrune {
namespace {

// Every action is reported under this screen's analytics state, so the calls below pass only the
// action name.
void reportAction(const char* action) {
    KSAnalytics::sharedInstance()->reportAction(std::string(action), std::string(KSDeviceListViewController::kAnalyticsState));
}

}  // namespace

KSDeviceListViewController::KSDeviceListViewController() { setDebugName("KSDeviceListViewController"); }

void KSDeviceListViewController::viewDidLoad() {
    // The screen is taken as a shared_ptr so it can be handed to the search controller as updater
    // and bar delegate.
    auto self = std::static_pointer_cast<KSDeviceListViewController>(shared_from_this());
    std::weak_ptr<KSDeviceListViewController> weak = self;
    if (viewModel) {
        // Only a model assigned before viewDidLoad gets this callback. It captures the screen
        // weakly, so the model, which the screen holds, does not keep the screen alive.
        viewModel->onModelDidChange = [weak] {
            auto screen = weak.lock();
            // The screen may be gone by the time the model reports a change; then nothing is
            // reloaded.
            if (!screen) return;
            screen->tableView()->reloadData();
            screen->updateEmptyPlaceholderVisibility();
        };
    }
    auto table = tableView();
    table->registerCell(kKSDeviceListDeviceCellId, [] { return std::make_shared<KSConnectedDeviceTableViewCell>(); });
    table->registerCell(kKSDeviceListPlaceholderCellId,
                        [] { return std::make_shared<KSConnectedDevicePlaceholderTableViewCell>(); });
    // This default also serves as the fallback that heightForRow returns whenever the model
    // answers 0.
    table->setRowHeight(64);

    searchController_ = platform::SearchController::make();
    searchController_->setSearchResultsUpdater(self);
    searchController_->searchBar()->setDelegate(self);
    searchController_->setObscuresBackgroundDuringPresentation(false);
    searchController_->setHidesNavigationBarDuringPresentation(false);
    searchController_->view();
    auto bar = searchController_->searchBar();
    // The bar gets a fixed frame before it becomes the header. The content offset then scrolls
    // down by the bar's height, so the list opens with the search bar just above the visible area.
    bar->setFrame(platform::Rect{0, 0, 375, 56});
    table->setTableHeaderView(bar);
    table->setContentOffset(platform::Point{0, bar->frame().height()});
    ks_applyStyle(*bar);
    updateEmptyPlaceholderVisibility();
}

void KSDeviceListViewController::viewWillAppear(bool animated) {
    platform::TableViewController::viewWillAppear(animated);
    if (viewModel) {
        // Visibility is set before scheduling because scheduleRefreshingOfDeviceList does nothing
        // while the list is marked hidden.
        viewModel->setListVisible(true);
        viewModel->scheduleRefreshingOfDeviceList();
    }
    updateEmptyPlaceholderVisibility();
}

void KSDeviceListViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSDeviceListViewController::viewWillDisappear(bool) {
    if (viewModel) {
        // Clearing visibility here also keeps a build that lands later from starting a new timer,
        // since landing reschedules only while the list is visible.
        viewModel->setListVisible(false);
        viewModel->cancelRefreshingOfDeviceList();
    }
    // An active search is ended and the navigation bar shown again (animated), so leaving
    // mid-search does not leave the bar hidden.
    if (searchController_ && searchController_->isActive()) {
        searchController_->setActive(false);
        if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
    }
    hidePlaceholderView();
}

// --- table ---

std::int64_t KSDeviceListViewController::numberOfSections(platform::TableView&) {
    return viewModel ? viewModel->numberOfSections() : 0;
}

std::int64_t KSDeviceListViewController::numberOfRows(platform::TableView&, std::int64_t section) {
    return viewModel ? viewModel->numberOfRowsInSection(section) : 0;
}

std::shared_ptr<platform::TableViewCell> KSDeviceListViewController::cellForRow(platform::TableView& table,
                                                                               const platform::IndexPath& indexPath) {
    // With no model, or a cell id the model does not know, the placeholder identifier is used, so
    // a cell is always dequeued and set up.
    auto identifier = viewModel ? viewModel->reuseIdentifierForIndexPath(indexPath) : std::nullopt;
    auto cell = table.dequeueReusableCell(identifier.value_or(kKSDeviceListPlaceholderCellId), indexPath);
    if (viewModel) viewModel->setupCell(cell, indexPath);
    return cell;
}

std::optional<double> KSDeviceListViewController::heightForRow(platform::TableView& table,
                                                               const platform::IndexPath& indexPath) {
    // The model answers 0 for ordinary rows, which means the table's 64-point default; message
    // rows get the model's automatic height.
    const double height = viewModel ? viewModel->heightForRowAtIndexPath(indexPath) : 0.0;
    return height != 0.0 ? height : table.rowHeight();
}

std::optional<double> KSDeviceListViewController::heightForHeader(platform::TableView&, std::int64_t) {
    return kTopologyDetailsHeaderViewHeight;
}

std::shared_ptr<platform::View> KSDeviceListViewController::viewForHeader(platform::TableView&, std::int64_t section) {
    auto header = KSTopologyDetailsHeaderView::make();
    header->setTitle(viewModel ? viewModel->titleForSection(section) : std::nullopt);
    return header;
}

std::optional<double> KSDeviceListViewController::heightForFooter(platform::TableView&, std::int64_t section) {
    if (viewModel && viewModel->isLastSection(section)) return kLastSectionFooterHeight;
    // Every section but the last gets the smallest positive double instead of 0, a footer with
    // practically no height.
    return std::numeric_limits<double>::min();
}

std::optional<platform::IndexPath> KSDeviceListViewController::willSelectRow(platform::TableView&,
                                                                             const platform::IndexPath& indexPath) {
    auto item = viewModel ? viewModel->itemForIndexPath(indexPath) : nullptr;
    // Placeholder and message rows map to no item, so they cannot be selected, and neither can
    // items without details.
    if (!item || !item->isDetailsAvailable()) return std::nullopt;
    // During a search the navigation bar is shown again, without animation, before the selection
    // goes on.
    if (searchController_ && searchController_->isActive())
        if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    return indexPath;
}

void KSDeviceListViewController::didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) {
    // The action is reported for every selection that arrives here. The item is looked up again
    // because the model may have reloaded since willSelectRow.
    table.deselectRow(indexPath, true);
    reportAction("DeviceDetails");
    auto item = viewModel ? viewModel->itemForIndexPath(indexPath) : nullptr;
    if (item && item->isDetailsAvailable() && viewModel->onShowDeviceDetailsHandler)
        viewModel->onShowDeviceDetailsHandler(item);
}

// --- search ---

void KSDeviceListViewController::updateSearchResults(platform::SearchController& controller) {
    // Called as the search text changes. The model ignores text equal to its current filter;
    // otherwise it rebuilds in the background and reports back through onModelDidChange.
    if (viewModel) viewModel->applyFilterString(controller.searchBar()->text());
}

void KSDeviceListViewController::searchBarTextDidBeginEditing(platform::SearchBar&) { reportAction("ActivateSearch"); }

void KSDeviceListViewController::searchBarTextDidChange(platform::SearchBar&, const std::string& text) {
    // Reports ClearSearch whenever the text becomes empty, whether through the clear button or by
    // deleting.
    if (text.empty()) reportAction("ClearSearch");
}

void KSDeviceListViewController::searchBarCancelButtonClicked(platform::SearchBar&) { reportAction("CancelSearch"); }

// --- placeholder ---

void KSDeviceListViewController::updateEmptyPlaceholderVisibility() {
    // Zero sections happens only while the model's filter is active; without a filter the gateway
    // or network-devices section always gets at least a placeholder row.
    if (viewModel && viewModel->numberOfSections() == 0) showPlaceholderView();
    else hidePlaceholderView();
}

void KSDeviceListViewController::showPlaceholderView() {
    auto table = tableView();
    // If a background view is already set, it is kept rather than replaced by a new one.
    if (table->backgroundView()) return;
    // The placeholder is sized to the table's bounds at the moment it is shown.
    auto placeholder = KSNibView::make<KSEmptyPlaceholderView>(table->bounds());
    placeholder->setTitle(KSCommonViewControllersFactory::localizedString("deviceListSearchNoResults"));
    table->setBackgroundView(placeholder);
}

void KSDeviceListViewController::hidePlaceholderView() { tableView()->setBackgroundView(nullptr); }

}  // namespace kestrune
