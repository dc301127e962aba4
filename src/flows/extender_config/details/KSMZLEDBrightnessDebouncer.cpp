#include "flows/extender_config/details/KSMZLEDBrightnessDebouncer.h"

#include "gateway/KSBind.h"

namespace kestrune {

KSMZLEDBrightnessDebouncer::~KSMZLEDBrightnessDebouncer() {
    if (timer_) timer_->invalidate();
}

void KSMZLEDBrightnessDebouncer::change(float value) {
    lastRequested_ = value;
    waitingValue_ = value;
    if (!holding_) {
        holding_ = true;
        if (actions_.holdUpdates) actions_.holdUpdates();
    }
    if (timer_) timer_->invalidate();
    // The timer goes with this object (invalidated in the destructor), so it may point back at it. The value
    // leaves in the flow it was set in, whatever flow is current when the wait is over.
    timer_ = platform::Timer::scheduledTimer(delay_, false, ks_bindScoped([this](platform::Timer&) { send(); }));
}

void KSMZLEDBrightnessDebouncer::sendNow() {
    if (waitingValue_) send();
}

void KSMZLEDBrightnessDebouncer::send() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!waitingValue_) return;
    const float value = *waitingValue_;
    waitingValue_.reset();
    ++outstanding_;
    if (actions_.send) actions_.send(value);
}

void KSMZLEDBrightnessDebouncer::didAnswer() {
    if (outstanding_ > 0) --outstanding_;
    releaseWhenSettled();
}

void KSMZLEDBrightnessDebouncer::releaseWhenSettled() {
    if (!holding_ || !isIdle()) return;
    holding_ = false;
    if (actions_.releaseUpdates) actions_.releaseUpdates();
}

}  // namespace kestrune
