#include "flows/shared/KSTopologyPollingGate.h"

#include "services/KSTopologyObserver.h"

namespace kestrune {

KSTopologyPollingGate::KSTopologyPollingGate(std::shared_ptr<KSTopologyObserver> observer)
    : observer_(std::move(observer)) {}

void KSTopologyPollingGate::setShown(bool shown) {
    shown_ = shown;
    update();
}

void KSTopologyPollingGate::hold() {
    ++holds_;
    update();
}

void KSTopologyPollingGate::release() {
    if (holds_ > 0) --holds_;
    update();
}

void KSTopologyPollingGate::close() {
    closed_ = true;
    update();
}

void KSTopologyPollingGate::update() {
    const bool wanted = shown_ && holds_ == 0 && !closed_ && observer_;
    if (wanted == polling_) return;
    polling_ = wanted;
    if (!observer_) return;
    if (wanted) {
        KSOwnFlowScope::Entered inFlow(ownFlow_);
        observer_->startReceivingUpdatesBySkippingInitialRequest(true);
    } else {
        observer_->stop();
    }
}

}  // namespace kestrune
