#include "platform/foundation/RequestHold.h"

#include "platform/foundation/Activity.h"

namespace platform {

std::shared_ptr<RequestHold> RequestHold::make(int clientPort, std::optional<TimeInterval> deadline) {
    auto hold = prepare(clientPort);
    hold->begin(deadline);
    return hold;
}

std::shared_ptr<RequestHold> RequestHold::prepare(int clientPort) { return std::make_shared<RequestHold>(clientPort); }

void RequestHold::begin(std::optional<TimeInterval> deadline) {
    // The deadline is on the clock before the exchange counts as held: until then the exchange keeps the task
    // environment busy, so mock time cannot pass the deadline before it is scheduled. A deadline that fires at
    // once waits for the lock and ends the hold after it began.
    std::lock_guard lock(mutex_);
    if (released_ || began_) return;
    if (deadline) {
        std::weak_ptr<RequestHold> weak = weak_from_this();
        scheduled_ = Clock::scheduleAt(*deadline, [weak] {
            if (auto strong = weak.lock()) strong->release();
        });
    }
    began_ = true;
    activity::holdBegan(clientPort_);
}

RequestHold::RequestHold(int clientPort) : clientPort_(clientPort) {}

RequestHold::~RequestHold() { release(); }

void RequestHold::wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return released_; });
}

void RequestHold::release() {
    Clock::ScheduleId scheduled = 0;
    {
        std::lock_guard lock(mutex_);
        if (released_) return;
        released_ = true;
        scheduled = scheduled_;
        scheduled_ = 0;
        if (began_) activity::holdEnded(clientPort_);
    }
    cv_.notify_all();
    if (scheduled != 0) Clock::cancel(scheduled);
}

bool RequestHold::isReleased() const {
    std::lock_guard lock(mutex_);
    return released_;
}

}  // namespace platform
