#include "ui/KSConfirmedChange.h"

#include "gateway/KSFlowScope.h"
#include "ui/KSBaseCoordinator.h"

namespace kestrune {

KSConfirmedChange::KSConfirmedChange(std::function<void()> send) : send_(std::move(send)) {
    auto scope = KSFlowScope::current();
    scope_ = scope;
    scoped_ = scope != nullptr;
    // The centre's block is removed with the change (main thread only): the change lives as long as its holder
    // keeps it.
    auto* self = this;
    flowWillEnd_ = platform::NotificationCenter::defaultCenter().addObserver(
        kKSFlowWillEndNotification, scope.get(), [self](const platform::Notification&) { self->send(); });
}

KSConfirmedChange::~KSConfirmedChange() { stopListening(); }

void KSConfirmedChange::stopListening() {
    if (flowWillEnd_ == 0) return;
    platform::NotificationCenter::defaultCenter().removeObserver(flowWillEnd_);
    flowWillEnd_ = 0;
}

void KSConfirmedChange::send() {
    if (left_) return;
    left_ = true;
    stopListening();
    auto keepAlive = weak_from_this().lock();  // send_ may drop the last holder of this change
    auto send = std::move(send_);
    send_ = nullptr;
    KSFlowScope::Entered entered(scoped_ ? scope_.lock() : nullptr);
    if (send) send();
}

}  // namespace kestrune
