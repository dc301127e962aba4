#pragma once
// The model behind the booster status table: the rows that draw the chain from the operator's antenna over the
// booster to the gateway (or their offline variants), and the refresh that keeps them current every 5 s while
// the table is on screen.
//
//   auto model = std::make_shared<KSHXStatusTableViewModel>(mobileData, homeData, services);
//   model->onShowWeakSkyrelSignalInfo = [weakCoordinator] { ... signal strength tips ... };
//   model->onBoosterInfoError = [weakCoordinator] { ... connection-lost overlay ... };
//   model->scheduleRefreshingOfInfo();   // the screen, when it will appear
//   model->cancelRefreshingOfInfo();     // the screen, when it will disappear
//
// Rows (one section): the antenna always first; then the booster and the gateway when both links are known,
// else "booster offline" and "gateway" without details.
//
// Refresh: 5.0 s after scheduling, the booster check runs; Available fetches both links, Offline switches to
// the offline rows; either success reports onModelDidChange and arms the next 5.0 s. A failed check (or a
// booster that is no longer up) and a failed fetch report onBoosterInfoError once and arm nothing.
//
// Traps:
// - One timer or one request at a time; a new refresh cancels the running request.
// - cancelRefreshingOfInfo also drops an answer already on its way: nothing changes and nothing is re-armed
//   after it (each refresh is a KSCancelToken that tracks its job, and its handlers are bound to that token).
// - The timer and the reads belong to the flow the model was made in, whatever flow is current when the timer
//   fires or the screen appears: a newer flow launched beside it and ended does not end its refresh.
// - Callbacks that are not set are skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/KSServicesProvider.h"
#include "flows/booster/status/KSHXBoosterDetailsTableViewCellModel.h"
#include "flows/booster/status/KSHXHarbexDetailsTableViewCellModel.h"
#include "flows/shared/KSOwnFlowScope.h"
#include "gateway/KSCancelToken.h"
#include "gateway/KSCancelableOperationProtocol.h"
#include "platform/foundation/Timer.h"
#include "ui/KSTableModel.h"

namespace kestrune {

/// The row ids of the status table.
enum KSHXStatusCellId : std::int64_t {
    KSHXStatusCellIdAntenna = 0,
    KSHXStatusCellIdBooster = 1,
    KSHXStatusCellIdHarbex = 2,
    KSHXStatusCellIdBoosterOffline = 3,
    KSHXStatusCellIdHarbexOffline = 4,
};

class KSHXStatusTableViewModel : public std::enable_shared_from_this<KSHXStatusTableViewModel> {
public:
    static constexpr double kRefreshInterval = 5.0;

    KSHXStatusTableViewModel(std::shared_ptr<KSHXMobileConnectionData> mobileConnectionData,
                             std::shared_ptr<KSHXHomeConnectionData> homeConnectionData,
                             std::shared_ptr<KSServicesProvider> services);
    ~KSHXStatusTableViewModel();

    /// Both links known: a model for each row; either missing: no models (the offline rows). Refills the rows.
    void updateMobileConnectionData(std::shared_ptr<KSHXMobileConnectionData> mobileConnectionData,
                                    std::shared_ptr<KSHXHomeConnectionData> homeConnectionData);
    void fillTableModel();

    void scheduleRefreshingOfInfo();
    void cancelRefreshingOfInfo();
    void refreshBoosterInfo();
    void requestBoosterData();

    std::int64_t numberOfRowsInSection(std::int64_t section) const;
    std::int64_t cellIdForIndexPath(const platform::IndexPath& indexPath) const;
    /// The reuse identifier of the row's cell; null for a row that is not in the table.
    std::optional<std::string> reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) const;
    static std::optional<std::string> reuseIdentifierForCellId(std::int64_t cellId);
    /// The booster-offline row always; the booster and gateway rows while their link is weak; no other row.
    bool cellIsSelectableForIndexPath(const platform::IndexPath& indexPath) const;

    const std::shared_ptr<KSServicesProvider> services;
    const std::shared_ptr<KSTableModel>& tableModel() const { return tableModel_; }
    std::shared_ptr<KSHXHarbexDetailsTableViewCellModel> harbexDetailsTableViewCellModel;
    std::shared_ptr<KSHXBoosterDetailsTableViewCellModel> boosterDetailsTableViewCellModel;

    std::function<void()> onModelDidChange;
    std::function<void()> onShowWeakSkyrelSignalInfo;
    std::function<void()> onShowWeakHarbexLinkQualityInfo;
    std::function<void()> onShowHarbexIsOfflineInfo;
    std::function<void()> onShowLEDBehaviour;
    std::function<void()> onBoosterInfoError;

    /// The pending refresh timer, or null.
    const std::shared_ptr<platform::Timer>& refreshTimer() const { return refreshTimer_; }
    /// The running check or fetch, held weakly.
    std::shared_ptr<KSCancelableOperationProtocol> operationToken() const {
        return refresh_ ? refresh_->job() : nullptr;
    }

private:
    /// Runs `callback` (when set) while this model stays alive through it.
    void call(const std::function<void()>& callback);
    void failWithBoosterInfoError();
    /// Cancels the running refresh (its check or fetch) and so drops its answer.
    void cancelRefresh();
    KSOwnFlowScope flowScope_;  // the flow whose booster this model refreshes
    std::shared_ptr<KSTableModel> tableModel_ = std::make_shared<KSTableModel>();
    std::shared_ptr<platform::Timer> refreshTimer_;
    // One refresh from its check to its last answer; cancelled by the next refresh or by cancelRefreshingOfInfo.
    std::shared_ptr<KSCancelToken> refresh_;
};

}  // namespace kestrune
