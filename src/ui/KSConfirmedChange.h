#pragma once
// A change the user confirmed that waits a little before it leaves (an activity overlay coming up, a second of
// grace): it leaves once, when the wait is over (send()) or as soon as its flow begins to end (the will-end
// announcement of the scope current when the change was made, KSFlowScope::WillEndWatch), whichever comes first.
// A flow's end never drops what the user confirmed: it sends it at once and waits for its answer before the host
// is told.
//
//   auto change = KSConfirmedChange::make([weak, name] {
//       if (auto self = weak.lock()) self->sendRename(name);
//   });
//   pendingName_ = change;                                       // held as long as the change may still leave
//   showActivity([self, change] { after(1.0, [self, change] { change->send(); }); });
//
// send() runs the change entered in the scope it was made in, so its request belongs to the flow that confirmed
// it, whatever flow is current later.
//
// A change confirmed while its flow is already ending (after the will-end announcement: an answer the
// announcement itself set off, a touch on a screen the teardown has not taken away yet) leaves at once, from
// make(): the flow's end waits for it like any other.
//
// A change whose scope is gone or closed when it would leave is not sent (it is logged): its flow has ended and
// told the host, and nothing of an ended flow reaches the gateway. That cannot happen to a change confirmed before
// the end, which leaves at the will-end announcement. A change made in no scope (a model used alone) listens to no
// flow's end and leaves when its wait is over. That is the one rule for every change the library holds back before
// it leaves: the names, icons, unpair answers and Wi-Fi fixes wait through this class, and the brightness's own
// wait (KSMZLEDBrightnessDebouncer, bound to the scope its value was set in) drops a value whose scope has closed.
//
// Traps: main thread only. A change dropped before it has left (its holder gone) is not sent, nor at the flow's
// end: the holder keeps it until the wait is over.
#include <functional>
#include <memory>
#include <optional>
#include "support/KSCallSite.h"

#include "gateway/KSFlowScope.h"

namespace kestrune {

class KSConfirmedChange : public std::enable_shared_from_this<KSConfirmedChange> {
public:
    /// A change confirmed now, in the scope current now; sent at once when that flow is already ending.
    /// `site`: the caller, named if the scope has to be guessed.
    static std::shared_ptr<KSConfirmedChange> make(std::function<void()> send,
                                                   KSCallSite site = KSCallSite::current());

    explicit KSConfirmedChange(std::function<void()> send,
                               KSCallSite site = KSCallSite::current());
    ~KSConfirmedChange();
    KSConfirmedChange(const KSConfirmedChange&) = delete;
    KSConfirmedChange& operator=(const KSConfirmedChange&) = delete;

    /// Sends the change now, unless it has left already.
    void send();
    /// Whether it has left (or been given up because its flow had ended).
    bool hasLeft() const { return left_; }

private:
    std::function<void()> send_;
    std::weak_ptr<KSFlowScope> scope_;
    bool scoped_ = false;
    bool left_ = false;
    std::optional<KSFlowScope::WillEndWatch> flowWillEnd_;
};

}  // namespace kestrune
