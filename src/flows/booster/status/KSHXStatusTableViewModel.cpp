#include "flows/booster/status/KSHXStatusTableViewModel.h"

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

std::shared_ptr<KSHXStatusTableViewModel> KSHXStatusTableViewModel::liveFor(
    const std::weak_ptr<KSHXStatusTableViewModel>& weakSelf, const KSCancelToken& refresh) {
    auto self = weakSelf.lock();
    return self && !refresh.isCancelled() ? self : nullptr;
}

void KSHXStatusTableViewModel::call(const std::function<void()>& callback) {
    if (!callback) return;
    auto keep = shared_from_this();
    auto copy = callback;
    copy();
}

void KSHXStatusTableViewModel::scheduleRefreshingOfInfo() {
    if (refreshTimer_) refreshTimer_->invalidate();
    std::weak_ptr<KSHXStatusTableViewModel> weakSelf = weak_from_this();
    refreshTimer_ = platform::Timer::scheduledTimer(kRefreshInterval, false, [weakSelf](platform::Timer&) {
        if (auto self = weakSelf.lock()) self->refreshBoosterInfo();
    });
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
    std::weak_ptr<KSHXStatusTableViewModel> weakSelf = weak_from_this();
    refresh->track(checker->checkIfBoosterDetailsCanBeShownWithCompletionHandler(
        [weakSelf, refresh](std::uint64_t detailsStatus) {
            auto self = liveFor(weakSelf, *refresh);
            if (!self) return;
            KSLogDebug("Booster details status: %@", stringFromKSHXBoosterDetailsStatus(detailsStatus));
            switch (detailsStatus) {
                case KSHXBoosterDetailsStatusAvailable:
                    self->requestBoosterData();
                    break;
                case KSHXBoosterDetailsStatusOffline:
                    self->updateMobileConnectionData(nullptr, nullptr);
                    self->call(self->onModelDidChange);
                    self->scheduleRefreshingOfInfo();
                    break;
                case KSHXBoosterDetailsStatusError:
                    self->failWithBoosterInfoError();
                    break;
                default:
                    break;
            }
        }));
}

void KSHXStatusTableViewModel::requestBoosterData() {
    auto requester = services ? services->hxDetailsRequester() : nullptr;
    if (!requester) return;
    // Run from a refresh's check, the fetch is the rest of that refresh; run on its own, it is a refresh of its own.
    if (!refresh_ || refresh_->isCancelled()) refresh_ = std::make_shared<KSCancelToken>();
    auto refresh = refresh_;
    std::weak_ptr<KSHXStatusTableViewModel> weakSelf = weak_from_this();
    refresh->track(requester->requestDetailsWithSuccessHandler(
        [weakSelf, refresh](std::shared_ptr<KSHXMobileConnectionData> mobile,
                            std::shared_ptr<KSHXHomeConnectionData> home) {
            auto self = liveFor(weakSelf, *refresh);
            if (!self) return;
            self->updateMobileConnectionData(std::move(mobile), std::move(home));
            self->call(self->onModelDidChange);
            self->scheduleRefreshingOfInfo();
        },
        [weakSelf, refresh](KSUILayerError error) {
            auto self = liveFor(weakSelf, *refresh);
            if (!self) return;
            KSLogInfo("Booster details failed: %@", stringFromKSUILayerError(error));
            self->failWithBoosterInfoError();
        }));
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
