#include "flows/device_list/details/KSDLDeviceDetailsHXStatusLEDViewModel.h"

#include "client/KSServicesProvider.h"
#include "services/KSHarbexStatusLEDChanger.h"
#include "services/KSHarbexStatusLEDRequester.h"
#include "support/KSLogger.h"
#include "support/KSText.h"

namespace kestrune {

std::shared_ptr<KSDLDeviceDetailsHXStatusLEDViewModel> KSDLDeviceDetailsHXStatusLEDViewModel::make(
    std::shared_ptr<KSServicesProvider> services) {
    auto poller = std::make_shared<KSDLDeviceDetailsHXStatusLEDViewModel>(std::move(services));
    poller->performRefresh();
    return poller;
}

KSDLDeviceDetailsHXStatusLEDViewModel::~KSDLDeviceDetailsHXStatusLEDViewModel() {
    if (refreshTimer_) refreshTimer_->invalidate();
    if (auto token = operationToken_.lock()) token->cancel();
}

void KSDLDeviceDetailsHXStatusLEDViewModel::performRefresh() {
    refreshTimer_ = nullptr;
    if (auto token = operationToken_.lock()) token->cancel();
    auto requester = services_ ? services_->harbexStatusLEDRequester() : nullptr;
    if (!requester) return;
    std::weak_ptr<KSDLDeviceDetailsHXStatusLEDViewModel> weakSelf = shared_from_this();
    operationToken_ = requester->requestStatusWithSuccessHandler(
        [weakSelf](bool autoSwitchOff) {
            if (auto self = weakSelf.lock()) self->didAnswer(autoSwitchOff);
        },
        [weakSelf](KSUILayerError) {
            if (auto self = weakSelf.lock()) self->didAnswer(false);
        });
}

void KSDLDeviceDetailsHXStatusLEDViewModel::didAnswer(bool autoSwitchOff) {
    autoSwitchOff_ = autoSwitchOff;
    modelReady_ = true;
    if (onModelDidChange) {
        auto callback = onModelDidChange;
        callback();
    }
    scheduleRefresh();
}

void KSDLDeviceDetailsHXStatusLEDViewModel::scheduleRefresh() {
    if (refreshTimer_) refreshTimer_->invalidate();
    std::weak_ptr<KSDLDeviceDetailsHXStatusLEDViewModel> weakSelf = shared_from_this();
    refreshTimer_ = platform::Timer::scheduledTimer(kRefreshInterval, false, [weakSelf](platform::Timer&) {
        if (auto self = weakSelf.lock()) self->performRefresh();
    });
}

void KSDLDeviceDetailsHXStatusLEDViewModel::cancelRefreshing() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_ = nullptr;
}

void KSDLDeviceDetailsHXStatusLEDViewModel::changeAutoSwitchOff(bool autoSwitchOff,
                                                               std::function<void(bool succeeded)> onChangeEnded) {
    cancelRefreshing();
    if (auto token = operationToken_.lock()) token->cancel();  // a read in flight would undo the new value
    const bool previous = autoSwitchOff_;
    autoSwitchOff_ = autoSwitchOff;
    changing_ = true;
    auto changer = services_ ? services_->harbexStatusLEDChanger() : nullptr;
    std::weak_ptr<KSDLDeviceDetailsHXStatusLEDViewModel> weakSelf = shared_from_this();
    auto completion = [weakSelf, autoSwitchOff, previous, onChangeEnded](bool succeeded) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->changing_ = false;
        if (!succeeded) {
            KSLogDebug("Couldn't change Harbex LED auto switch off to status: %@", ks_stringFromBool(autoSwitchOff));
            self->autoSwitchOff_ = previous;
        }
        self->scheduleRefresh();
        if (onChangeEnded) onChangeEnded(succeeded);
    };
    if (!changer) return completion(false);
    changeToken_ = changer->requestAutoSwitchOff(autoSwitchOff, completion);
}

}  // namespace kestrune
