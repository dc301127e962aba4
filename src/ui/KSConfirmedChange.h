#pragma once
// A change the user confirmed that waits a little before it leaves (an activity overlay coming up, a second of
// grace): it leaves once, when the wait is over (send()) or as soon as its flow begins to end
// (kKSFlowWillEndNotification of the scope current when the change was made), whichever comes first. A flow's end
// never drops what the user confirmed: it sends it at once and waits for its answer before the host is told.
//
//   auto change = std::make_shared<KSConfirmedChange>([weak, name] {
//       if (auto self = weak.lock()) self->sendRename(name);
//   });
//   pendingName_ = change;                                       // held as long as the change may still leave
//   showActivity([self, change] { after(1.0, [self, change] { change->send(); }); });
//
// send() runs the change entered in the scope it was made in, so its request belongs to the flow that confirmed
// it, whatever flow is current later.
//
// Traps: main thread only. A change dropped before it has left (its holder gone) is not sent, nor at the flow's
// end: the holder keeps it until the wait is over.
#include <functional>
#include <memory>

#include "platform/foundation/NotificationCenter.h"

namespace kestrune {

class KSFlowScope;

class KSConfirmedChange : public std::enable_shared_from_this<KSConfirmedChange> {
public:
    explicit KSConfirmedChange(std::function<void()> send);
    ~KSConfirmedChange();
    KSConfirmedChange(const KSConfirmedChange&) = delete;
    KSConfirmedChange& operator=(const KSConfirmedChange&) = delete;

    /// Sends the change now, unless it has left already.
    void send();

private:
    void stopListening();

    std::function<void()> send_;
    std::weak_ptr<KSFlowScope> scope_;
    bool scoped_ = false;
    bool left_ = false;
    platform::NotificationCenter::ObserverToken flowWillEnd_ = 0;
};

}  // namespace kestrune
