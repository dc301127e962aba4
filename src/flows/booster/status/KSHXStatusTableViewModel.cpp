#include "flows/booster/status/KSHXStatusTableViewModel.h"

#include "gateway/KSBind.h"
#include "services/booster/KSHXConfigurationChecker.h"
#include "services/booster/KSHXDetailsRequester.h"
#include "support/KSLogger.h"

namespace kestrune {

KSHXStatusTableViewModel::KSHXStatusTableViewModel(std::shared_ptr<KSHXMobileConnectionData> mobileConnectionData,
                                                   std::shared_ptr<KSHXHomeConnectionData> homeConnectionData,
                                                   std::shared_ptr<KSServicesProvider> services)
    : services(std::move(services)) {
    updateMobileConnectionData(std::move(mobileConnectionData), std::move(homeConnectionData));
}

KSHXStatusTableViewModel::~KSHXStatusTableViewModel() { cancelRefreshingOfInfo(); }

void KSHXStatusTableViewModel::updateMobileConnectionData(std::shared_ptr<KSHXMobileConnectionData> mobileConnectionData,
                                                          std::shared_ptr<KSHXHomeConnectionData> homeConnectionData) {
    if (!mobileConnectionData || !homeConnectionData) {
        harbexDetailsTableViewCellModel = nullptr;
        boosterDetailsTableViewCellModel = nullptr;
    } else {
        const bool viaEthernet = homeConnectionData->linkType() == KSHXHomeLinkTypeEthernet;
        harbexDetailsTableViewCellModel = std::make_shared<KSHXHarbexDetailsTableViewCellModel>(homeConnectionData);
        boosterDetailsTableViewCellModel =
            std::make_shared<KSHXBoosterDetailsTableViewCellModel>(mobileConnectionData, viaEthernet);
    }
    fillTableModel();
}

void KSHXStatusTableViewModel::fillTableModel() {
    tableModel_->clear();
    tableModel_->addCellId(KSHXStatusCellIdAntenna);
    if (harbexDetailsTableViewCellModel && boosterDetailsTableViewCellModel) {
        tableModel_->addCellId(KSHXStatusCellIdBooster);
        tableModel_->addCellId(KSHXStatusCellIdHarbex);
    } else {
        tableModel_->addCellId(KSHXStatusCellIdBoosterOffline);
        tableModel_->addCellId(KSHXStatusCellIdHarbexOffline);
    }
}

// --- refresh ---

void KSHXStatusTableViewModel::call(const std::function<void()>& callback) {
    if (!callback) return;
    auto keep = shared_from_this();
    auto copy = callback;
    copy();
}

void KSHXStatusTableViewModel::scheduleRefreshingOfInfo() {
    if (refreshTimer_) refreshTimer_->invalidate();
    // The screen may appear while another flow's teardown pops back to it: the refresh belongs to this flow.
    KSOwnFlowScope::Entered entered(flowScope_);
    refreshTimer_ = platform::Timer::scheduledTimer(
        kRefreshInterval, false,
        ks_bindWeak(weak_from_this(), [](KSHXStatusTableViewModel& self, platform::Timer&) { self.refreshBoosterInfo(); }));
}

void KSHXStatusTableViewModel::cancelRefresh() {
    if (refresh_) refresh_->cancel();
}

void KSHXStatusTableViewModel::cancelRefreshingOfInfo() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_ = nullptr;
    cancelRefresh();  // an answer already on its way is dropped
}

void KSHXStatusTableViewModel::refreshBoosterInfo() {
    refreshTimer_ = nullptr;
    cancelRefresh();
    auto refresh = std::make_shared<KSCancelToken>();
    refresh_ = refresh;
    auto checker = services ? services->hxConfigurationChecker() : nullptr;
    if (!checker) return;
    KSOwnFlowScope::Entered entered(flowScope_);
    refresh->track(checker->checkIfBoosterDetailsCanBeShownWithCompletionHandler(
        ks_bindWeak(weak_from_this(), refresh, [](KSHXStatusTableViewModel& self, std::uint64_t detailsStatus) {
            KSLogDebug("Booster details status: %@", stringFromKSHXBoosterDetailsStatus(detailsStatus));
            switch (detailsStatus) {
                case KSHXBoosterDetailsStatusAvailable:
                    self.requestBoosterData();
                    break;
                case KSHXBoosterDetailsStatusOffline:
                    self.updateMobileConnectionData(nullptr, nullptr);
                    self.call(self.onModelDidChange);
                    self.scheduleRefreshingOfInfo();
                    break;
                case KSHXBoosterDetailsStatusError:
                    self.failWithBoosterInfoError();
                    break;
                default:
                    break;
            }
        })));
}

void KSHXStatusTableViewModel::requestBoosterData() {
    auto requester = services ? services->hxDetailsRequester() : nullptr;
    if (!requester) return;
    // Run from a refresh's check, the fetch is the rest of that refresh; run on its own, it is a refresh of its own.
    if (!refresh_ || refresh_->isCancelled()) refresh_ = std::make_shared<KSCancelToken>();
    auto refresh = refresh_;
    KSOwnFlowScope::Entered entered(flowScope_);
    refresh->track(requester->requestDetailsWithSuccessHandler(
        ks_bindWeak(weak_from_this(), refresh,
                    [](KSHXStatusTableViewModel& self, std::shared_ptr<KSHXMobileConnectionData> mobile,
                       std::shared_ptr<KSHXHomeConnectionData> home) {
                        self.updateMobileConnectionData(std::move(mobile), std::move(home));
                        self.call(self.onModelDidChange);
                        self.scheduleRefreshingOfInfo();
                    }),
        ks_bindWeak(weak_from_this(), refresh, [](KSHXStatusTableViewModel& self, KSUILayerError error) {
            KSLogInfo("Booster details failed: %@", stringFromKSUILayerError(error));
            self.failWithBoosterInfoError();
        })));
}

void KSHXStatusTableViewModel::failWithBoosterInfoError() {
    if (refresh_) refresh_->untrack();
    call(onBoosterInfoError);
}

// --- rows ---

std::int64_t KSHXStatusTableViewModel::numberOfRowsInSection(std::int64_t section) const {
    return tableModel_->numberOfRowsInSection(section);
}

std::int64_t KSHXStatusTableViewModel::cellIdForIndexPath(const platform::IndexPath& indexPath) const {
    return tableModel_->cellIdForIndexPath(indexPath);
}

std::optional<std::string> KSHXStatusTableViewModel::reuseIdentifierForCellId(std::int64_t cellId) {
    switch (cellId) {
        case KSHXStatusCellIdAntenna: return std::string("antenna");
        case KSHXStatusCellIdBooster: return std::string("booster");
        case KSHXStatusCellIdHarbex: return std::string("harbex");
        case KSHXStatusCellIdBoosterOffline: return std::string("boosterOffline");
        case KSHXStatusCellIdHarbexOffline: return std::string("harbexOffline");
        default: return std::nullopt;
    }
}

std::optional<std::string> KSHXStatusTableViewModel::reuseIdentifierForIndexPath(const platform::IndexPath& indexPath) const {
    return reuseIdentifierForCellId(cellIdForIndexPath(indexPath));
}

bool KSHXStatusTableViewModel::cellIsSelectableForIndexPath(const platform::IndexPath& indexPath) const {
    switch (cellIdForIndexPath(indexPath)) {
        case KSHXStatusCellIdBoosterOffline: return true;
        case KSHXStatusCellIdHarbex:
            return harbexDetailsTableViewCellModel && !harbexDetailsTableViewCellModel->connectionQualityIsGood();
        case KSHXStatusCellIdBooster:
            return boosterDetailsTableViewCellModel && !boosterDetailsTableViewCellModel->connectionQualityIsGood();
        default: return false;
    }
}

}  // namespace kestrune
