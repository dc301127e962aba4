/*
 * Shows a VPN client's username and IPv4 address in a two-row table. viewDidLoad registers the
 * info cell, fills the table model and installs a back button that calls the view model's
 * onBackDidPress. cellForRow and the copy action both take a row's value from valueForIndexPath,
 * which reads the view model by the row's cell id. Every section header carries the view model's
 * header title, and only the last section gets the real footer height.
 */
#include "flows/device_list/details/KSDLVPNDeviceDetailsViewController.h"

#include <limits>

#include "flows/device_list/KSTopologyDetailsHeaderView.h"
#include "flows/device_list/details/KSDLVPNDeviceDetailsInfoTableViewCell.h"
#include "platform/ui/Application.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
// This is the smallest positive double, not zero, and it is the footer height of every section
// except the last.
constexpr double kNoHeight = std::numeric_limits<double>::min();
std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }
std::shared_ptr<platform::TableViewCell> makeInfoCell() {
    auto cell = std::make_shared<KSDLVPNDeviceDetailsInfoTableViewCell>();
    cell->addSubview(cell->contentView());  // in the view tree, as the layout file puts it
    return cell;
}
}  // namespace

void KSDLVPNDeviceDetailsViewController::viewDidLoad() {
    auto table = tableView();
    table->registerCell(KSDLVPNDeviceDetailsInfoTableViewCell::kReuseIdentifier,
                        makeInfoCell);
    // Clearing first makes the model hold exactly these two rows. The order of the addCellId calls
    // is the row order, with username first.
    tableModel.clear();
    tableModel.addCellId(KSDLVPNDeviceDetailsCellIdUsername);
    tableModel.addCellId(KSDLVPNDeviceDetailsCellIdIPv4);
    // The capture is weak because the controller holds the button through backBarButtonItem_, and
    // the button holds this action.
    std::weak_ptr<KSDLVPNDeviceDetailsViewController> weakSelf =
        std::static_pointer_cast<KSDLVPNDeviceDetailsViewController>(shared_from_this());
    backBarButtonItem_ = KSBarButtonItem::make();
    backBarButtonItem_->setTitle(text("txtBack"));
    backBarButtonItem_->setAction([weakSelf](platform::BarButtonItem&) {
        auto self = weakSelf.lock();
        if (!self || !self->viewModel || !self->viewModel->onBackDidPress) return;
        // The callback is copied before the call, so it may replace onBackDidPress while it runs.
        auto callback = self->viewModel->onBackDidPress;
        callback();
    });
    // The standard back button is hidden, so going back always passes through the view model's
    // callback.
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(backBarButtonItem_);
    // The title is set only if a view model exists at load time; a model assigned later gets no
    // title here.
    if (viewModel) setTitle(viewModel->title());
}

void KSDLVPNDeviceDetailsViewController::viewDidAppear(bool) {
    KSAnalytics::sharedInstance()->reportState(analyticsState());
}

std::string KSDLVPNDeviceDetailsViewController::valueForIndexPath(const platform::IndexPath& indexPath) const {
    // Without a view model, every row shows an empty value and copying gives an empty string.
    if (!viewModel) return "";
    switch (tableModel.cellIdForIndexPath(indexPath)) {
        case KSDLVPNDeviceDetailsCellIdUsername: return viewModel->username();
        case KSDLVPNDeviceDetailsCellIdIPv4: return viewModel->ipv4();
        default: return "";
    }
}

std::shared_ptr<platform::TableViewCell> KSDLVPNDeviceDetailsViewController::cellForRow(platform::TableView& table,
                                                                                        const platform::IndexPath& path) {
    auto cell = table.dequeueReusableCell(KSDLVPNDeviceDetailsInfoTableViewCell::kReuseIdentifier, path);
    auto info = std::dynamic_pointer_cast<KSDLVPNDeviceDetailsInfoTableViewCell>(cell);
    // A cell of another class is returned as it was dequeued.
    if (!info) return cell;
    switch (tableModel.cellIdForIndexPath(path)) {
        case KSDLVPNDeviceDetailsCellIdUsername: info->keyLabel->setText(text("deviceDetailsInformationUsername")); break;
        case KSDLVPNDeviceDetailsCellIdIPv4: info->keyLabel->setText(text("deviceDetailsInformationLabelIPAddress")); break;
        default: break;
    }
    info->valueLabel->setText(valueForIndexPath(path));
    return cell;
}

std::optional<double> KSDLVPNDeviceDetailsViewController::heightForHeader(platform::TableView&, std::int64_t) {
    return kTopologyDetailsHeaderViewHeight;
}

std::optional<double> KSDLVPNDeviceDetailsViewController::heightForFooter(platform::TableView&, std::int64_t section) {
    // For example, in a table with one section, section 0 is the last and gets
    // kLastSectionFooterHeight.
    return tableModel.isLastSectionWithIndex(section) ? kLastSectionFooterHeight : kNoHeight;
}

std::shared_ptr<platform::View> KSDLVPNDeviceDetailsViewController::viewForHeader(platform::TableView&, std::int64_t) {
    // A new header view is made for every section, each titled with the view model's header title,
    // or left untitled without a model.
    auto header = KSTopologyDetailsHeaderView::make();
    header->setTitle(viewModel ? std::optional<std::string>(viewModel->headerTitle()) : std::nullopt);
    return header;
}

void KSDLVPNDeviceDetailsViewController::performAction(platform::TableView&, platform::EditAction action,
                                                       const platform::IndexPath& path) {
    // Other edit actions are ignored. Copy puts the row's value from valueForIndexPath on the
    // general pasteboard.
    if (action == platform::EditAction::Copy) platform::Pasteboard::general().setString(valueForIndexPath(path));
}

}  // namespace kestrune
