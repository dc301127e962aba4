/*
 * Polls the Harbex status-LED requester for the auto switch off setting and sends changes through
 * the changer. performRefresh cancels the read in flight and sends a new one. didAnswer stores the
 * value, marks the model ready, notifies and arms a one-shot timer for the next read.
 * changeAutoSwitchOff stops that cycle and applies the new value at once. It restarts polling from
 * the change's answer and restores the previous value when the change fails.
 */
#include "flows/device_list/details/KSDLDeviceDetailsHXStatusLEDViewModel.h"

#include "client/KSServicesProvider.h"
#include "gateway/KSBind.h"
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
    auto requester = services_ ? services_->harbexLEDStatusRequester() : nullptr;
    if (!requester) return;
    using Self = KSDLDeviceDetailsHXStatusLEDViewModel;
    operationToken_ = requester->requestStatusWithSuccessHandler(
        ks_bindWeak(weak_from_this(), [](Self& self, bool autoSwitchOff) { self.didAnswer(autoSwitchOff); }),
        ks_bindWeak(weak_from_this(), [](Self& self, KSUILayerError) { self.didAnswer(false); }));
}

void KSDLDeviceDetailsHXStatusLEDViewModel::didAnswer(bool autoSwitchOff) {
    autoSwitchOff_ = autoSwitchOff;
    // Set on every answer and never cleared.
    modelReady_ = true;
    if (onModelDidChange) {
        auto callback = onModelDidChange;
        callback();
    }
    scheduleRefresh();
}

void KSDLDeviceDetailsHXStatusLEDViewModel::scheduleRefresh() {
    if (refreshTimer_) refreshTimer_->invalidate();
    // Armed by an answer, in the flow its request belonged to: the next read belongs to it too.
    refreshTimer_ = platform::Timer::scheduledTimer(
        kRefreshInterval, false,
        ks_bindWeak(weak_from_this(),
                    [](KSDLDeviceDetailsHXStatusLEDViewModel& self, platform::Timer&) { self.performRefresh(); }));
}

void KSDLDeviceDetailsHXStatusLEDViewModel::cancelRefreshing() {
    if (refreshTimer_) refreshTimer_->invalidate();
    refreshTimer_ = nullptr;
}

void KSDLDeviceDetailsHXStatusLEDViewModel::changeAutoSwitchOff(bool autoSwitchOff,
                                                               std::function<void(bool succeeded)> onChangeEnded) {
    // Stopping the timer keeps a scheduled read from firing while the change is on its way.
    cancelRefreshing();
    if (auto token = operationToken_.lock()) token->cancel();  // a read in flight would undo the new value
    // Kept for a failed change: if a change from false to true fails, autoSwitchOff_ goes back to
    // false.
    const bool previous = autoSwitchOff_;
    autoSwitchOff_ = autoSwitchOff;
    changing_ = true;
    auto changer = services_ ? services_->harbexLEDStatusChanger() : nullptr;
    // Answered while the details live and their flow has not ended (an ending flow waits for the change's answer).
    auto completion = ks_bindWeak(weak_from_this(), [autoSwitchOff, previous, onChangeEnded](
                                                        KSDLDeviceDetailsHXStatusLEDViewModel& self, bool succeeded) {
        self.changing_ = false;
        if (!succeeded) {
            KSLogDebug("Couldn't change Harbex LED auto switch off to status: %@", ks_stringFromBool(autoSwitchOff));
            self.autoSwitchOff_ = previous;
        }
        // Polling resumes 5 s after the change's answer, whether it succeeded or not.
        self.scheduleRefresh();
        if (onChangeEnded) onChangeEnded(succeeded);
    });
    // Without a changer, the completion is called with false at once and takes the failure path,
    // so no change request is sent.
    if (!changer) return completion(false);
    changeToken_ = changer->requestAutoSwitchOff(autoSwitchOff, completion);
}

}  // namespace kestrune
