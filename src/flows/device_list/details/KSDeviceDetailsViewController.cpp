/*
 * Draws a details table entirely from the model in viewModel. Sections, rows, cells, header
 * titles, the last-section footer, selection and Copy are each asked of the model, and every
 * method answers an empty or inert table while viewModel is null. viewDidLoad wires the model's
 * two change callbacks: one does a full reload, the other a batched section insert/delete through
 * applySectionChanges. The appearance methods pass viewWillAppear and viewWillDisappear on only
 * when the model reports it handles them. viewModel must be set before the view loads, because
 * viewDidLoad reads it once for the title and the callbacks.
 */
#include "flows/device_list/details/KSDeviceDetailsViewController.h"

#include <limits>

#include "flows/device_list/KSTopologyDetailsHeaderView.h"
#include "flows/device_list/details/KSDeviceDetailsCells.h"
#include "support/KSAnalytics.h"

namespace kestrune {

namespace {
// The smallest positive double, returned for headers and footers that should take no space instead
// of zero or an empty optional.
constexpr double kNoHeight = std::numeric_limits<double>::min();
}

void KSDeviceDetailsViewController::viewDidLoad() {
    auto table = tableView();
    ks_registerDeviceDetailsCells(*table);
    // Cells are registered before the null check, so the table can dequeue even when no model was
    // set.
    if (!viewModel) return;
    setTitle(viewModel->title());
    // The callbacks are stored in the model, which this controller owns through viewModel, so they
    // hold the controller only weakly to avoid a cycle; once the controller is gone they do
    // nothing.
    std::weak_ptr<KSDeviceDetailsViewController> weakSelf =
        std::static_pointer_cast<KSDeviceDetailsViewController>(shared_from_this());
    viewModel->setOnViewModelDidChange([weakSelf] {
        if (auto self = weakSelf.lock()) self->tableView()->reloadData();
    });
    viewModel->setOnViewModelDidAddRemoveData([weakSelf](const platform::IndexSet& inserted,
                                                         const platform::IndexSet& deleted) {
        if (auto self = weakSelf.lock()) self->applySectionChanges(inserted, deleted);
    });
}

void KSDeviceDetailsViewController::applySectionChanges(const platform::IndexSet& inserted,
                                                        const platform::IndexSet& deleted) {
    // Two empty sets skip the update batch entirely.
    if (inserted.empty() && deleted.empty()) return;
    auto table = tableView();
    table->beginUpdates();
    table->insertSections(inserted, platform::TableViewRowAnimation::Automatic);
    table->deleteSections(deleted, platform::TableViewRowAnimation::Automatic);
    table->endUpdates();
}

void KSDeviceDetailsViewController::viewWillAppear(bool animated) {
    platform::TableViewController::viewWillAppear(animated);
    if (viewModel && viewModel->respondsToViewWillAppear()) viewModel->viewWillAppear();
}

// Reports analyticsState(), which is empty when no model is set, each time the view has appeared.
void KSDeviceDetailsViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSDeviceDetailsViewController::viewWillDisappear(bool) {
    if (viewModel && viewModel->respondsToViewWillDisappear()) viewModel->viewWillDisappear();
}

std::optional<std::string> KSDeviceDetailsViewController::analyticsState() const {
    if (!viewModel) return std::nullopt;
    return viewModel->analyticsState();
}

std::int64_t KSDeviceDetailsViewController::numberOfSections(platform::TableView&) {
    return viewModel ? viewModel->numberOfSections() : 0;
}

std::int64_t KSDeviceDetailsViewController::numberOfRows(platform::TableView&, std::int64_t section) {
    return viewModel ? viewModel->numberOfRowsInSection(section) : 0;
}

std::shared_ptr<platform::TableViewCell> KSDeviceDetailsViewController::cellForRow(platform::TableView& table,
                                                                                   const platform::IndexPath& path) {
    // Without a model the cell is dequeued but never configured.
    auto cell = table.dequeueReusableCell(viewModel ? viewModel->reuseIdentifierForIndexPath(path) : "", path);
    if (viewModel) viewModel->setupCell(cell, path);
    return cell;
}

std::optional<double> KSDeviceDetailsViewController::heightForHeader(platform::TableView&, std::int64_t section) {
    // A section gets kTopologyDetailsHeaderViewHeight only when it has a title; a section whose
    // title is nullopt gets kNoHeight, matching the hidden view from viewForHeader.
    return viewModel && viewModel->titleForSection(section) ? kTopologyDetailsHeaderViewHeight : kNoHeight;
}

std::optional<double> KSDeviceDetailsViewController::heightForFooter(platform::TableView&, std::int64_t section) {
    // Only the section the model marks as last gets kLastSectionFooterHeight; every other footer
    // gets kNoHeight.
    return viewModel && viewModel->isLastSection(section) ? kLastSectionFooterHeight : kNoHeight;
}

std::shared_ptr<platform::View> KSDeviceDetailsViewController::viewForHeader(platform::TableView&, std::int64_t section) {
    auto header = KSTopologyDetailsHeaderView::make();
    const auto title = viewModel ? viewModel->titleForSection(section) : std::nullopt;
    header->setTitle(title);
    // An untitled section still gets a header view, but a hidden one.
    if (!title) header->setHidden(true);
    return header;
}

std::optional<platform::IndexPath> KSDeviceDetailsViewController::willSelectRow(platform::TableView&,
                                                                               const platform::IndexPath& path) {
    // Both the optional check and the model's answer must agree; returning nullopt refuses the
    // selection.
    if (viewModel && viewModel->respondsToIsSelectableItemAtIndexPath() && viewModel->isSelectableItemAtIndexPath(path)) {
        return path;
    }
    return std::nullopt;
}

void KSDeviceDetailsViewController::didSelectRow(platform::TableView& table, const platform::IndexPath& path) {
    // The row is deselected with animation before the model acts, so a tap never leaves a row
    // selected.
    table.deselectRow(path, true);
    if (viewModel && viewModel->respondsToSelectItemAtIndexPath()) viewModel->selectItemAtIndexPath(path);
}

bool KSDeviceDetailsViewController::shouldShowMenuForRow(platform::TableView&, const platform::IndexPath& path) {
    return viewModel && viewModel->isCopyableItemAtIndexPath(path);
}

bool KSDeviceDetailsViewController::canPerformAction(platform::TableView& table, platform::EditAction action,
                                                     const platform::IndexPath& path) {
    // Only Copy is allowed, and only on rows the model calls copyable, so the menu and its action
    // agree.
    return action == platform::EditAction::Copy && shouldShowMenuForRow(table, path);
}

void KSDeviceDetailsViewController::performAction(platform::TableView&, platform::EditAction action,
                                                  const platform::IndexPath& path) {
    if (action == platform::EditAction::Copy && viewModel) viewModel->copyItemAtIndexPath(path);
}

}  // namespace kestrune
