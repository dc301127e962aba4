#include "flows/wifi_test/KSWTMainViewController.h"

#include <limits>

#include "flows/device_list/KSTopologyDetailsHeaderView.h"
#include "flows/wifi_test/KSTopologyNodeTableViewCell.h"
#include "flows/wifi_test/KSWLANTestControlTableViewCell.h"
#include "flows/wifi_test/KSWLANTestTopologyNodeCellConfigurator.h"
#include "support/KSAnalytics.h"

namespace kestrune {

KSWTMainViewController::KSWTMainViewController() { setDebugName("KSWTMainViewController"); }

std::optional<std::string> KSWTMainViewController::reuseIdentifierForCelId(std::int64_t cellId) {
    switch (cellId) {
        case KSWTMainCellIdTestControl: return std::string(KSWLANTestControlTableViewCell::kReuseIdentifier);
        case KSWTMainCellIdTopologyNode: return std::string(KSTopologyNodeTableViewCell::kDefaultReuseIdentifier);
        default: return std::nullopt;
    }
}

std::optional<std::string> KSWTMainViewController::analyticsState() const {
    switch (viewModel ? viewModel->state() : KSWLANTestStateIdle) {
        case KSWLANTestStateTesting: return std::string("WLANTest/Testing");
        case KSWLANTestStateNoConnection: return std::string("WLANTest/NoConnection");
        case KSWLANTestStateConnectionWeak: return std::string("WLANTest/ConnectionWeak");
        case KSWLANTestStateConnectionGood: return std::string("WLANTest/ConnectionGood");
        case KSWLANTestStateConnectionExcellent:
        case KSWLANTestStateWired: return std::string("WLANTest/ConnectionExcellent");
        default: return std::nullopt;
    }
}

void KSWTMainViewController::viewDidLoad() {
    auto table = tableView();
    table->setEstimatedRowHeight(kEstimatedRowHeight);
    table->registerCell(KSWLANTestControlTableViewCell::kReuseIdentifier,
                        [] { return std::make_shared<KSWLANTestControlTableViewCell>(); });
    table->registerCell(KSTopologyNodeTableViewCell::kDefaultReuseIdentifier,
                        [] { return std::make_shared<KSTopologyNodeTableViewCell>(); });

    std::weak_ptr<KSWTMainViewController> weak = std::static_pointer_cast<KSWTMainViewController>(shared_from_this());
    auto back = KSBarButtonItem::makeBack([weak] {
        if (auto self = weak.lock()) self->onBackDidPress();
    });
    navigationItem()->setLeftBarButtonItem(back);
    backBarButtonItem_ = back;
    if (viewModel) {
        setTitle(viewModel->viewTitle());
        back->setTitle(viewModel->backButtonTitle());
        viewModel->onModelStateDidChange = [weak] {
            auto self = weak.lock();
            if (!self) return;
            KSAnalytics::sharedInstance()->reportState(self->analyticsState());
            self->fillTableModel();
            self->tableView()->reloadData();
        };
    }
    tableModel_ = std::make_shared<KSTableModel>();
    fillTableModel();
    hookupAnalytics();
    if (viewModel) viewModel->performTest();
}

void KSWTMainViewController::viewWillAppear(bool animated) {
    platform::TableViewController::viewWillAppear(animated);
    // Back from a back swipe given up half way (will disappear, will appear): the lookup that the swipe's
    // start cancelled gives no outcome, so the test runs again instead of showing "Testing" for good.
    if (viewModel && viewModel->testInterrupted()) viewModel->performTest();
}

void KSWTMainViewController::viewWillDisappear(bool) {
    if (viewModel) viewModel->cancelPerformingTest();
}

void KSWTMainViewController::hookupAnalytics() {
    if (!viewModel) return;
    std::weak_ptr<KSWTMainViewController> weak = std::static_pointer_cast<KSWTMainViewController>(shared_from_this());
    viewModel->onRepeatTestAction = [weak] {
        auto self = weak.lock();
        if (!self) return;
        KSAnalytics::sharedInstance()->reportAction(std::string("RepeatTest"), self->analyticsState());
    };
}

void KSWTMainViewController::fillTableModel() {
    if (!tableModel_) return;
    tableModel_->clear();
    tableModel_->addCellId(KSWTMainCellIdTestControl, KSWTMainSectionIdTestControl);
    const auto count = viewModel ? viewModel->topologyViewModel()->nodeViewModelsCount() : 0;
    for (std::int64_t index = 0; index < count; ++index)
        tableModel_->addCellId(KSWTMainCellIdTopologyNode, KSWTMainSectionIdTopologyNodes);
}

void KSWTMainViewController::onBackDidPress() {
    if (viewModel && viewModel->onBackDidPress) viewModel->onBackDidPress();
}

// --- table ---

std::shared_ptr<KSTopologyNodeViewModel> KSWTMainViewController::nodeViewModelForIndexPath(
    const platform::IndexPath& indexPath) const {
    if (!viewModel || !tableModel_ || tableModel_->cellIdForIndexPath(indexPath) != KSWTMainCellIdTopologyNode)
        return nullptr;
    return viewModel->topologyViewModel()->nodeViewModelForIndex(indexPath.row);
}

std::int64_t KSWTMainViewController::numberOfSections(platform::TableView&) {
    return tableModel_ ? tableModel_->numberOfSections() : 0;
}

std::int64_t KSWTMainViewController::numberOfRows(platform::TableView&, std::int64_t section) {
    return tableModel_ ? tableModel_->numberOfRowsInSection(section) : 0;
}

std::shared_ptr<platform::TableViewCell> KSWTMainViewController::cellForRow(platform::TableView& table,
                                                                           const platform::IndexPath& indexPath) {
    const auto cellId = tableModel_ ? tableModel_->cellIdForIndexPath(indexPath) : KSTableModelNotFound;
    const auto identifier = reuseIdentifierForCelId(cellId);
    auto cell = table.dequeueReusableCell(identifier.value_or(KSTopologyNodeTableViewCell::kDefaultReuseIdentifier),
                                          indexPath);
    if (cellId == KSWTMainCellIdTestControl && viewModel) {
        KSWLANTestControlTableViewCellConfigurator::configureCell(cell, viewModel->testControlViewModel());
    } else if (cellId == KSWTMainCellIdTopologyNode) {
        KSWLANTestTopologyNodeCellConfigurator::configureCell(cell, nodeViewModelForIndexPath(indexPath));
    }
    return cell;
}

std::optional<double> KSWTMainViewController::heightForRow(platform::TableView&, const platform::IndexPath& indexPath) {
    if (tableModel_ && tableModel_->cellIdForIndexPath(indexPath) == KSWTMainCellIdTopologyNode)
        return kTopologyNodeRowHeight;
    // The control row sizes itself (automatic height, estimated at kEstimatedRowHeight).
    return std::nullopt;
}

std::optional<double> KSWTMainViewController::heightForHeader(platform::TableView&, std::int64_t section) {
    switch (tableModel_ ? tableModel_->sectionIdForIndex(section) : KSTableModelNotFound) {
        case KSWTMainSectionIdTestControl: return kTestControlHeaderHeight;
        case KSWTMainSectionIdTopologyNodes: return kTopologyNodesHeaderHeight;
        default: return std::nullopt;
    }
}

std::shared_ptr<platform::View> KSWTMainViewController::viewForHeader(platform::TableView&, std::int64_t section) {
    const auto sectionId = tableModel_ ? tableModel_->sectionIdForIndex(section) : KSTableModelNotFound;
    if (sectionId != KSWTMainSectionIdTestControl && sectionId != KSWTMainSectionIdTopologyNodes) return nullptr;
    auto header = KSTopologyDetailsHeaderView::make();
    if (sectionId == KSWTMainSectionIdTopologyNodes && viewModel)
        header->setTitle(viewModel->topologyViewModel()->title());
    return header;
}

std::optional<double> KSWTMainViewController::heightForFooter(platform::TableView&, std::int64_t section) {
    if (tableModel_ && tableModel_->isLastSectionWithIndex(section)) return kLastSectionFooterHeight;
    return std::numeric_limits<double>::min();
}

std::optional<platform::IndexPath> KSWTMainViewController::willSelectRow(platform::TableView&,
                                                                         const platform::IndexPath& indexPath) {
    auto row = nodeViewModelForIndexPath(indexPath);
    if (!row || !row->isPoorConnection) return std::nullopt;
    KSAnalytics::sharedInstance()->reportAction(std::string(row->isUsersDevice ? "CurrentDevice" : "Meshel"),
                                                analyticsState());
    return indexPath;
}

void KSWTMainViewController::didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    auto row = nodeViewModelForIndexPath(indexPath);
    if (!row || !viewModel) return;
    auto device = row->makeDeviceInfo();
    if (!device) return;
    if (viewModel->onShowSuggestionDidPress)
        viewModel->onShowSuggestionDidPress(device, row->makeParentDeviceInfo(), viewModel->numberOfMeshels);
}

}  // namespace kestrune
