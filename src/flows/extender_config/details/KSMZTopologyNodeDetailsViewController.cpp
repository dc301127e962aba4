/*
 * Builds the details table and an Unpair button in code when the view loads, then binds the view
 * model's callbacks to analytics actions, table reloads and the button's enabled state. Every
 * table data source and delegate call is answered by asking the view model. Both views are kept
 * through weak pointers, so tableView() and unpairButton() give null once the views are gone.
 * Without a view model the table has no sections and only the button is set up.
 */
#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewController.h"

#include "flows/device_list/KSTopologyDetailsHeaderView.h"
#include "flows/extender_config/details/KSMZLEDBrightnessTableViewCell.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsCells.h"
#include "flows/wifi_test/KSTopologyNodeTableViewCell.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

// Each action is reported under this screen's analytics state.
void KSMZTopologyNodeDetailsViewController::reportAction(const char* action) const {
    KSAnalytics::sharedInstance()->reportAction(std::string(action), analyticsState());
}

void KSMZTopologyNodeDetailsViewController::viewDidLoad() {
    // The strong self is only for the table's data source and delegate; every callback captures
    // weak so the view model's stored closures do not keep the screen alive.
    auto self = std::static_pointer_cast<KSMZTopologyNodeDetailsViewController>(shared_from_this());
    std::weak_ptr<KSMZTopologyNodeDetailsViewController> weak = self;
    auto root = view();
    auto table = std::make_shared<platform::TableView>(platform::TableViewStyle::Grouped);
    // Fixed frames: the table fills 375 by 700, and the button sits 12 below it at y 712, 343 wide
    // with 16 on each side (16 + 343 + 16 = 375).
    table->setFrame(platform::Rect{0, 0, 375, 700});
    table->setAccessibilityIdentifier("tableView");
    table->setEstimatedRowHeight(kEstimatedRowHeight);
    // Every reuse identifier the view model can return is registered here, so dequeueReusableCell
    // always has a factory for it.
    table->registerCell(KSTopologyNodeTableViewCell::kDefaultReuseIdentifier,
                        [] { return std::make_shared<KSTopologyNodeTableViewCell>(); });
    table->registerCell(KSMZDeviceInformationTableViewCell::kReuseIdentifier,
                        [] { return std::make_shared<KSMZDeviceInformationTableViewCell>(); });
    table->registerCell(KSMZNoConnectedDevicesTableViewCell::kReuseIdentifier,
                        [] { return std::make_shared<KSMZNoConnectedDevicesTableViewCell>(); });
    table->registerCell(KSMZTopologyNodeNameTableViewCell::kReuseIdentifier,
                        [] { return std::make_shared<KSMZTopologyNodeNameTableViewCell>(); });
    table->registerCell(KSMZLEDBrightnessTableViewCell::kReuseIdentifier,
                        [] { return std::make_shared<KSMZLEDBrightnessTableViewCell>(); });
    table->registerCell(KSMZTopologyNodeDetailsTableViewCell::kReuseIdentifier,
                        [] { return std::make_shared<KSMZTopologyNodeDetailsTableViewCell>(); });
    table->setDataSource(self);
    table->setDelegate(self);
    root->addSubview(table);
    tableView_ = table;

    auto unpair = KSRoundCornersButton::makeButtonWithStyle(KSButtonStyleDestructive);
    unpair->setFrame(platform::Rect{16, 712, 343, 48});
    unpair->setAccessibilityIdentifier("unpairButton");
    unpair->setTitle(KSCommonViewControllersFactory::localizedString("deviceDetailsUnpairButtonTitle"),
                     platform::kControlStateNormal);
    KSRoundCornersButton::applyStyle(KSButtonStyleDestructive, *unpair);
    unpair->addAction(platform::ControlEvent::TouchUpInside, [weak](platform::Control&) {
        if (auto self = weak.lock()) self->onUnpairDidPress();
    });
    root->addSubview(unpair);
    unpairButton_ = unpair;

    // Without a view model no callbacks are bound and the button keeps its initial enabled state.
    if (!viewModel) return;
    // These three callbacks only report analytics; the view model itself does the work and the
    // delegate calls.
    viewModel->onShowConnectionQualityTips = [weak] {
        if (auto self = weak.lock()) self->reportAction("ConnectionQuality");
    };
    viewModel->onRenameDidTap = [weak] {
        if (auto self = weak.lock()) self->reportAction("ChangeName");
    };
    viewModel->onChangeLEDBrightness = [weak] {
        if (auto self = weak.lock()) self->reportAction("ChangeBrightness");
    };
    // Any change to the model reloads the whole table, because the row list is rebuilt from
    // scratch on each update.
    viewModel->onModelDidChange = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView()) table->reloadData();
    };
    // Not live while an unpair is on its way.
    viewModel->onUnpairingDidChange = [weak] {
        auto self = weak.lock();
        auto button = self ? self->unpairButton_.lock() : nullptr;
        if (button && self->viewModel) button->setEnabled(!self->viewModel->isUnpairing());
    };
    // The initial state is set here because onUnpairingDidChange fires only when the flag actually
    // changes.
    unpair->setEnabled(!viewModel->isUnpairing());
}

void KSMZTopologyNodeDetailsViewController::viewDidAppear(bool) {
    // Reported on every appearance, so returning from rename or tips reports the state again.
    KSAnalytics::sharedInstance()->reportState(analyticsState());
}

void KSMZTopologyNodeDetailsViewController::viewWillDisappear(bool) {
    // Leaving within the brightness wait (Back, a swipe, the flow ending) still sends what the slider shows.
    if (viewModel) viewModel->sendPendingLEDBrightness();
}

void KSMZTopologyNodeDetailsViewController::onUnpairDidPress() {
    // The action is reported even when the view model then ignores the press, for example while an
    // unpair is already under way.
    reportAction("UnpairMeshel");
    if (viewModel) viewModel->onUnpairDidPress();
}

std::int64_t KSMZTopologyNodeDetailsViewController::numberOfSections(platform::TableView&) {
    return viewModel ? viewModel->numberOfSections() : 0;
}

std::int64_t KSMZTopologyNodeDetailsViewController::numberOfRows(platform::TableView&, std::int64_t section) {
    return viewModel ? viewModel->numberOfRowsInSection(section) : 0;
}

std::shared_ptr<platform::TableViewCell> KSMZTopologyNodeDetailsViewController::cellForRow(
    platform::TableView& table, const platform::IndexPath& indexPath) {
    // The fallback identifier only applies without a view model, when numberOfSections is 0 and no
    // rows are asked for.
    const std::string identifier =
        viewModel ? viewModel->reuseIdentifierForIndexPath(indexPath) : KSMZDeviceInformationTableViewCell::kReuseIdentifier;
    auto cell = table.dequeueReusableCell(identifier, indexPath);
    if (viewModel) viewModel->setupCell(cell, indexPath);
    return cell;
}

std::optional<double> KSMZTopologyNodeDetailsViewController::heightForRow(platform::TableView&,
                                                                         const platform::IndexPath& indexPath) {
    // nullopt leaves the row height to the table, which starts from kEstimatedRowHeight.
    return viewModel ? viewModel->heightForRowAtIndexPath(indexPath) : std::nullopt;
}

std::optional<double> KSMZTopologyNodeDetailsViewController::heightForHeader(platform::TableView&, std::int64_t section) {
    if (!viewModel) return std::nullopt;
    return viewModel->heightForHeaderInSection(section);
}

std::shared_ptr<platform::View> KSMZTopologyNodeDetailsViewController::viewForHeader(platform::TableView&,
                                                                                   std::int64_t section) {
    // A new header view is made for each section and each call, titled by the view model, or with
    // no title.
    auto header = KSTopologyDetailsHeaderView::make();
    header->setTitle(viewModel ? viewModel->titleForSection(section) : std::nullopt);
    return header;
}

std::optional<double> KSMZTopologyNodeDetailsViewController::heightForFooter(platform::TableView&, std::int64_t section) {
    if (!viewModel) return std::nullopt;
    return viewModel->heightForFooterInSection(section);
}

std::optional<platform::IndexPath> KSMZTopologyNodeDetailsViewController::willSelectRow(
    platform::TableView&, const platform::IndexPath& indexPath) {
    // Returning nullopt blocks the selection, so didSelectRow is reached only for rows the view
    // model allows.
    if (!viewModel || !viewModel->isRowSelectableAtIndexPath(indexPath)) return std::nullopt;
    return indexPath;
}

void KSMZTopologyNodeDetailsViewController::didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) {
    // The highlight is cleared first, then the view model acts on the row.
    table.deselectRow(indexPath, true);
    if (viewModel) viewModel->userDidSelectRowAtIndexPath(indexPath);
}

}  // namespace kestrune
