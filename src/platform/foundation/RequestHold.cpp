#include "platform/foundation/RequestHold.h"

#include "platform/foundation/Activity.h"

namespace platform {

std::shared_ptr<RequestHold> RequestHold::make(int clientPort, std::optional<TimeInterval> deadline) {
    auto hold = std::make_shared<RequestHold>(clientPort);
    activity::holdBegan(clientPort);
    if (deadline) {
        std::weak_ptr<RequestHold> weak = hold;
        const auto id = Clock::scheduleAt(*deadline, [weak] {
            if (auto strong = weak.lock()) strong->release();
        });
        std::lock_guard lock(hold->mutex_);
        hold->scheduled_ = id;
    }
    return hold;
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
        activity::holdEnded(clientPort_);
    }
    cv_.notify_all();
    if (scheduled != 0) Clock::cancel(scheduled);
}

bool RequestHold::isReleased() const {
    std::lock_guard lock(mutex_);
    return released_;
}

}  // namespace platform
