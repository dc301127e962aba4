#include "ui/KSConfirmedChange.h"

#include "support/KSLogger.h"

namespace kestrune {

KSConfirmedChange::KSConfirmedChange(std::function<void()> send, KSCallSite site) : send_(std::move(send)) {
    auto scope = KSFlowScope::current(site);
    scope_ = scope;
    scoped_ = scope != nullptr;
    if (!scope) return;
    // The watch is removed with the change (main thread only): the change lives as long as its holder keeps it.
    auto* self = this;
    flowWillEnd_.emplace(scope, [self] { self->send(); });
}

std::shared_ptr<KSConfirmedChange> KSConfirmedChange::make(std::function<void()> send, KSCallSite site) {
    auto change = std::make_shared<KSConfirmedChange>(std::move(send), site);
    auto scope = change->scope_.lock();
    if (scope && scope->hasAnnouncedWillEnd()) change->send();
    return change;
}

KSConfirmedChange::~KSConfirmedChange() = default;

void KSConfirmedChange::send() {
    if (left_) return;
    left_ = true;
    flowWillEnd_.reset();
    auto keepAlive = weak_from_this().lock();  // send_ may drop the last holder of this change
    auto send = std::move(send_);
    send_ = nullptr;
    if (!send) return;
    if (!scoped_) return send();
    auto scope = scope_.lock();
    if (!scope || scope->isClosed()) {
        KSLogInfo("A change confirmed in a flow that has ended is not sent");
        return;
    }
    KSFlowScope::Entered entered(std::move(scope));
    send();
}

}  // namespace kestrune
