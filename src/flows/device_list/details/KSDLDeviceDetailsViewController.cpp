/*
 * Drives the device details table from a KSDLDeviceDetailsViewModel. Each table callback asks the
 * model for counts, cell identifiers, cell contents, selection and copy, and answers empty or no
 * when the model is null. viewDidLoad registers the two cell kinds, installs a Back item that
 * forwards to the model, and hooks the model's change and analytics callbacks, so viewModel has to
 * be set before the view loads. The model's refresh timer is armed on viewWillAppear and stopped
 * on viewWillDisappear.
 */
#include "flows/device_list/details/KSDLDeviceDetailsViewController.h"

#include <limits>

#include "flows/device_list/KSTopologyDetailsHeaderView.h"
#include "flows/device_list/details/KSDLDeviceIconTableViewCell.h"
#include "flows/device_list/details/KSDLDeviceInformationTableViewCell.h"
#include "platform/ui/NavigationController.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

namespace {
// The smallest positive normalized double. It is returned as a real value rather than
// std::nullopt, so sections other than the last get an explicit footer height that is practically
// zero.
constexpr double kNoHeight = std::numeric_limits<double>::min();

/// A new cell whose content view is in its view tree.
template <typename Cell>
std::shared_ptr<platform::TableViewCell> attached() {
    auto cell = std::make_shared<Cell>();
    // Puts the content view into the cell's own view tree, so what the configurators place in
    // contentView is part of the cell.
    cell->addSubview(cell->contentView());
    return cell;
}
}  // namespace

void KSDLDeviceDetailsViewController::viewDidLoad() {
    auto table = tableView();
    table->registerCell(KSDLDeviceInformationTableViewCell::kReuseIdentifier,
                        attached<KSDLDeviceInformationTableViewCell>);
    table->registerCell(KSDLDeviceIconTableViewCell::kReuseIdentifier,
                        attached<KSDLDeviceIconTableViewCell>);
    table->setEstimatedRowHeight(kEstimatedRowHeight);
    // Every closure below captures self weakly. The Back item and the model are owned by this
    // controller, so a strong capture would form a cycle that keeps the screen alive.
    std::weak_ptr<KSDLDeviceDetailsViewController> weakSelf =
        std::static_pointer_cast<KSDLDeviceDetailsViewController>(shared_from_this());
    backBarButtonItem_ = KSBarButtonItem::make();
    backBarButtonItem_->setTitle(KSCommonViewControllersFactory::localizedString("txtBack"));
    backBarButtonItem_->setAction([weakSelf](platform::BarButtonItem&) {
        auto self = weakSelf.lock();
        if (self && self->viewModel) self->viewModel->backBarButtonItemDidPress();
    });
    // The system back button is hidden; the custom item sends Back through the model, and the
    // model's delegate decides how the screen leaves.
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(backBarButtonItem_);
    // Without a model, the title and the model callbacks are never set, and a model assigned after
    // this point gets none of them.
    if (!viewModel) return;
    setTitle(viewModel->deviceName);
    viewModel->onModelDidChange = [weakSelf] {
        auto self = weakSelf.lock();
        if (!self || !self->viewModel) return;
        if (auto nav = self->navigationController()) {
            // The title is its own container's (the screen of it on the stack), whatever is on top.
            std::shared_ptr<platform::ViewController> container = self;
            // Walks up to the controller just below the navigation controller. Details inside a
            // swipe-to-back container on the stack give container = that container; details pushed
            // directly leave container = self.
            for (auto parent = container->parentViewController(); parent && parent != nav;
                 parent = parent->parentViewController())
                container = parent;
            container->setTitle(self->viewModel->deviceName);
        }
        // The reload runs even with no navigation controller; only the title update needs one.
        self->tableView()->reloadData();
    };
    viewModel->onRenameDidPress = [] {
        KSAnalytics::sharedInstance()->reportAction(std::string("ChangeName"), std::string(kAnalyticsState));
    };
    viewModel->onChangeIconDidPress = [] {
        KSAnalytics::sharedInstance()->reportAction(std::string("ChangeIcon"), std::string(kAnalyticsState));
    };
    viewModel->onCarouselIconDidPress = [](const std::string& name) {
        KSAnalytics::sharedInstance()->reportAction(name, std::string(kAnalyticsState));
    };
}

void KSDLDeviceDetailsViewController::viewWillAppear(bool animated) {
    platform::TableViewController::viewWillAppear(animated);
    // Each appearance re-arms the refresh; scheduling replaces any pending timer, so repeated
    // appearances leave a single one.
    if (viewModel) viewModel->scheduleRefreshingOfDeviceDetails();
}

void KSDLDeviceDetailsViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSDLDeviceDetailsViewController::viewWillDisappear(bool) {
    if (viewModel) viewModel->cancelRefreshingOfDeviceDetails();
}

std::int64_t KSDLDeviceDetailsViewController::numberOfSections(platform::TableView&) {
    return viewModel ? viewModel->numberOfSections() : 0;
}

std::int64_t KSDLDeviceDetailsViewController::numberOfRows(platform::TableView&, std::int64_t section) {
    return viewModel ? viewModel->numberOfRowsInSection(section) : 0;
}

std::shared_ptr<platform::TableViewCell> KSDLDeviceDetailsViewController::cellForRow(platform::TableView& table,
                                                                                     const platform::IndexPath& path) {
    auto cell = table.dequeueReusableCell(
        viewModel ? viewModel->reuseIdentifierForIndexPath(path) : KSDLDeviceDetailsViewModel::kKeyValueCellIdentifier,
        path);
    if (viewModel) viewModel->setupCell(cell, path);
    return cell;
}

std::optional<double> KSDLDeviceDetailsViewController::heightForHeader(platform::TableView&, std::int64_t) {
    return kTopologyDetailsHeaderViewHeight;
}

std::optional<double> KSDLDeviceDetailsViewController::heightForFooter(platform::TableView&, std::int64_t section) {
    // Only the last section gets the 32-point footer; the others get the near-zero kNoHeight.
    return viewModel && viewModel->isLastSection(section) ? kLastSectionFooterHeight : kNoHeight;
}

std::shared_ptr<platform::View> KSDLDeviceDetailsViewController::viewForHeader(platform::TableView&, std::int64_t section) {
    auto header = KSTopologyDetailsHeaderView::make();
    header->setTitle(viewModel ? viewModel->titleForSection(section) : std::nullopt);
    return header;
}

std::optional<platform::IndexPath> KSDLDeviceDetailsViewController::willSelectRow(platform::TableView&,
                                                                                 const platform::IndexPath& path) {
    // Returning std::nullopt blocks both the highlight and didSelectRow; the model allows only the
    // name and icon rows.
    if (viewModel && viewModel->isRowSelectableForIndexPath(path)) return path;
    return std::nullopt;
}

void KSDLDeviceDetailsViewController::didSelectRow(platform::TableView& table, const platform::IndexPath& path) {
    // Deselects before forwarding, so the row is not left highlighted while the model opens
    // renaming or the icon grid.
    table.deselectRow(path, true);
    if (viewModel) viewModel->selectRowAtIndexPath(path);
}

bool KSDLDeviceDetailsViewController::shouldShowMenuForRow(platform::TableView&, const platform::IndexPath& path) {
    return viewModel && viewModel->isCopyableItemAtIndexPath(path);
}

bool KSDLDeviceDetailsViewController::canPerformAction(platform::TableView& table, platform::EditAction action,
                                                       const platform::IndexPath& path) {
    // Copy is the only edit action offered, and only on rows whose raw model text is non-empty.
    return action == platform::EditAction::Copy && shouldShowMenuForRow(table, path);
}

void KSDLDeviceDetailsViewController::performAction(platform::TableView&, platform::EditAction action,
                                                    const platform::IndexPath& path) {
    if (action == platform::EditAction::Copy && viewModel) viewModel->copyItemAtIndexPath(path);
}

}  // namespace kestrune
