#include "flows/booster/status/KSHXStatusTableViewController.h"

#include "flows/booster/status/KSHXLEDBehaviourFooterView.h"
#include "flows/booster/status/KSHXStatusTableViewCells.h"
#include "support/KSAnalytics.h"
#include "ui/KSCommonViewControllersFactory.h"

namespace kestrune {

void KSHXStatusTableViewController::viewDidLoad() {
    auto table = tableView();
    table->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    table->registerCell("antenna", [] { return std::make_shared<KSHXAntennaTableViewCell>(); });
    table->registerCell("booster", [] { return std::make_shared<KSHXBoosterDetailsTableViewCell>(); });
    table->registerCell("harbex", [] { return std::make_shared<KSHXHarbexDetailsTableViewCell>(); });
    table->registerCell("boosterOffline", [] { return std::make_shared<KSHXBoosterOfflineTableViewCell>(); });
    table->registerCell("harbexOffline",
                        [] { return std::make_shared<KSHXHarbexDetailsForOfflineBoosterTableViewCell>(); });
    // The footer sizes itself, estimated at kEstimatedSectionFooterHeight.
    table->setSectionFooterHeight(kEstimatedSectionFooterHeight);
    if (!viewModel) return;
    std::weak_ptr<KSHXStatusTableViewController> weakSelf =
        std::static_pointer_cast<KSHXStatusTableViewController>(shared_from_this());
    viewModel->onModelDidChange = [weakSelf] {
        if (auto self = weakSelf.lock()) self->tableView()->reloadData();
    };
}

void KSHXStatusTableViewController::viewWillAppear(bool animated) {
    platform::TableViewController::viewWillAppear(animated);
    if (viewModel) viewModel->scheduleRefreshingOfInfo();
}

void KSHXStatusTableViewController::viewDidAppear(bool) { KSAnalytics::sharedInstance()->reportState(analyticsState()); }

void KSHXStatusTableViewController::viewWillDisappear(bool) {
    if (viewModel) viewModel->cancelRefreshingOfInfo();
}

void KSHXStatusTableViewController::reportAction(const char* action) const {
    KSAnalytics::sharedInstance()->reportAction(std::string(action), analyticsState());
}

// --- table ---

std::int64_t KSHXStatusTableViewController::numberOfRows(platform::TableView&, std::int64_t section) {
    return viewModel ? viewModel->numberOfRowsInSection(section) : 0;
}

std::shared_ptr<platform::TableViewCell> KSHXStatusTableViewController::cellForRow(platform::TableView& table,
                                                                                  const platform::IndexPath& indexPath) {
    const auto identifier = viewModel ? viewModel->reuseIdentifierForIndexPath(indexPath) : std::nullopt;
    auto cell = table.dequeueReusableCell(identifier.value_or("antenna"), indexPath);
    if (!viewModel) return cell;
    switch (viewModel->cellIdForIndexPath(indexPath)) {
        case KSHXStatusCellIdHarbex:
            if (auto harbex = std::dynamic_pointer_cast<KSHXHarbexDetailsTableViewCell>(cell))
                harbex->setupWithCellModel(viewModel->harbexDetailsTableViewCellModel);
            break;
        case KSHXStatusCellIdBooster:
            if (auto booster = std::dynamic_pointer_cast<KSHXBoosterDetailsTableViewCell>(cell))
                booster->setupWithCellModel(viewModel->boosterDetailsTableViewCellModel);
            break;
        case KSHXStatusCellIdAntenna:
            if (auto antenna = std::dynamic_pointer_cast<KSHXAntennaTableViewCell>(cell)) {
                const auto& booster = viewModel->boosterDetailsTableViewCellModel;
                antenna->setConnected(booster && booster->connectedToAntenna());
            }
            break;
        default:
            break;
    }
    return cell;
}

std::optional<double> KSHXStatusTableViewController::heightForRow(platform::TableView&,
                                                                  const platform::IndexPath& indexPath) {
    const auto cellId = viewModel ? viewModel->cellIdForIndexPath(indexPath) : KSTableModelNotFound;
    if (cellId == KSHXStatusCellIdBooster || cellId == KSHXStatusCellIdHarbex) return kDetailsRowHeight;
    // The other rows size themselves.
    return std::nullopt;
}

std::shared_ptr<platform::View> KSHXStatusTableViewController::viewForFooter(platform::TableView&, std::int64_t section) {
    if (section != 0) return nullptr;
    auto footer = KSNibView::make<KSHXLEDBehaviourFooterView>();
    footer->setTitle(KSCommonViewControllersFactory::localizedString("boosterStatusLEDBehaviourBtnTitle"));
    std::weak_ptr<KSHXStatusTableViewController> weakSelf =
        std::static_pointer_cast<KSHXStatusTableViewController>(shared_from_this());
    footer->onButtonDidPress = [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->reportAction("LedBehaviour");
        auto model = self->viewModel;
        if (model && model->onShowLEDBehaviour) {
            auto callback = model->onShowLEDBehaviour;
            callback();
        }
    };
    return footer;
}

std::optional<platform::IndexPath> KSHXStatusTableViewController::willSelectRow(platform::TableView&,
                                                                               const platform::IndexPath& indexPath) {
    if (viewModel && viewModel->cellIsSelectableForIndexPath(indexPath)) return indexPath;
    return std::nullopt;
}

void KSHXStatusTableViewController::didSelectRow(platform::TableView& table, const platform::IndexPath& indexPath) {
    table.deselectRow(indexPath, true);
    auto model = viewModel;
    if (!model) return;
    std::function<void()> callback;
    switch (model->cellIdForIndexPath(indexPath)) {
        case KSHXStatusCellIdBooster:
            reportAction("LTEConnectionQuality");
            callback = model->onShowWeakSkyrelSignalInfo;
            break;
        case KSHXStatusCellIdHarbex:
            reportAction("WLANConnectionQuality");
            callback = model->onShowWeakHarbexLinkQualityInfo;
            break;
        case KSHXStatusCellIdBoosterOffline:
            reportAction("OfflineTips");
            callback = model->onShowHarbexIsOfflineInfo;
            break;
        default:
            break;
    }
    if (callback) callback();
}

}  // namespace kestrune
