#include "flows/device_list/details/KSDLDeviceDetailsExternalIPViewModel.h"

#include "client/KSServicesProvider.h"
#include "services/KSWANStatusRequester.h"

namespace kestrune {

std::shared_ptr<KSDLDeviceDetailsExternalIPViewModel> KSDLDeviceDetailsExternalIPViewModel::make(
    std::shared_ptr<KSServicesProvider> services) {
    auto poller = std::make_shared<KSDLDeviceDetailsExternalIPViewModel>(std::move(services));
    poller->performRefresh();
    return poller;
}

KSDLDeviceDetailsExternalIPViewModel::~KSDLDeviceDetailsExternalIPViewModel() {
    if (refreshTimer_) refreshTimer_->invalidate();
    if (auto token = operationToken_.lock()) token->cancel();
}

void KSDLDeviceDetailsExternalIPViewModel::performRefresh() {
    refreshTimer_ = nullptr;
    if (auto token = operationToken_.lock()) token->cancel();
    auto requester = services_ ? services_->wanStatusRequester() : nullptr;
    if (!requester) return;
    std::weak_ptr<KSDLDeviceDetailsExternalIPViewModel> weakSelf = shared_from_this();
    operationToken_ = requester->requestStatusWithSuccessHandler(
        [weakSelf](std::optional<std::string> address) {
            if (auto self = weakSelf.lock()) self->didAnswer(std::move(address));
        },
        [weakSelf](KSUILayerError) {
            if (auto self = weakSelf.lock()) self->didAnswer(std::nullopt);
        });
}

void KSDLDeviceDetailsExternalIPViewModel::didAnswer(std::optional<std::string> address) {
    extIPv4Address_ = address;
    if (services_) services_->session()->setExternalIPv4Address(address);
    if (onModelDidChange) {
        auto callback = onModelDidChange;
        callback();
    }
    scheduleRefresh();
}

void KSDLDeviceDetailsExternalIPViewModel::scheduleRefresh() {
    if (refreshTimer_) refreshTimer_->invalidate();
    std::weak_ptr<KSDLDeviceDetailsExternalIPViewModel> weakSelf = shared_from_this();
    refreshTimer_ = platform::Timer::scheduledTimer(kRefreshInterval, false, [weakSelf](platform::Timer&) {
        if (auto self = weakSelf.lock()) self->performRefresh();
    });
}

void KSDLDeviceDetailsExternalIPViewModel::cancelRefreshing() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_ = nullptr;
}

}  // namespace kestrune
