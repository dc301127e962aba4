/*
 * Polls the WAN status requester for the external IPv4 address. performRefresh cancels any request
 * in flight and sends a new one, and each answer goes through didAnswer. didAnswer stores the
 * address, mirrors it into the session, notifies, and arms a one-shot timer that calls
 * performRefresh again. The handlers and the timer hold the model weakly, so a released model gets
 * no callbacks.
 */
#include "flows/device_list/details/KSDLDeviceDetailsExternalIPViewModel.h"

#include "client/KSServicesProvider.h"
#include "gateway/KSBind.h"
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
    // The timer is dropped first so one that has just fired is not kept. Without a requester no
    // request is sent, and polling stops until performRefresh is called again.
    refreshTimer_ = nullptr;
    if (auto token = operationToken_.lock()) token->cancel();
    auto requester = services_ ? services_->wanStatusRequester() : nullptr;
    if (!requester) return;
    using Self = KSDLDeviceDetailsExternalIPViewModel;
    operationToken_ = requester->requestStatusWithSuccessHandler(
        ks_bindWeak(weak_from_this(),
                    [](Self& self, std::optional<std::string> address) { self.didAnswer(std::move(address)); }),
        ks_bindWeak(weak_from_this(), [](Self& self, KSUILayerError) { self.didAnswer(std::nullopt); }));
}

void KSDLDeviceDetailsExternalIPViewModel::didAnswer(std::optional<std::string> address) {
    // A failure arrives here as nullopt, so it clears both the stored address and the session's.
    extIPv4Address_ = address;
    if (services_) services_->session()->setExternalIPv4Address(address);
    if (onModelDidChange) {
        // Calls a copy, so the call still works if the callback reassigns onModelDidChange.
        auto callback = onModelDidChange;
        callback();
    }
    scheduleRefresh();
}

void KSDLDeviceDetailsExternalIPViewModel::scheduleRefresh() {
    if (refreshTimer_) refreshTimer_->invalidate();
    // Armed by an answer, in the flow its request belonged to: the next poll belongs to it too.
    refreshTimer_ = platform::Timer::scheduledTimer(
        kRefreshInterval, false,
        ks_bindWeak(weak_from_this(),
                    [](KSDLDeviceDetailsExternalIPViewModel& self, platform::Timer&) { self.performRefresh(); }));
}

void KSDLDeviceDetailsExternalIPViewModel::cancelRefreshing() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_ = nullptr;
}

}  // namespace kestrune
