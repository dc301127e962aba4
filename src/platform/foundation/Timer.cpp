#include "platform/foundation/Timer.h"

#include "platform/foundation/DispatchQueue.h"

namespace platform {

std::shared_ptr<Timer> Timer::scheduledTimer(TimeInterval interval, bool repeats, Block block) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(block));
    timer->arm(Clock::now() + (interval > 0 ? interval : 0));
    return timer;
}

Timer::Timer(TimeInterval interval, bool repeats, Block block)
    : interval_(interval), repeats_(repeats), block_(std::move(block)) {}

Timer::~Timer() = default;

void Timer::arm(TimeInterval deadline) {
    std::lock_guard lock(mutex_);
    if (!valid_) return;
    fireDate_ = deadline;
    // The schedule entry holds the timer (and so its block) until it fires or is invalidated.
    scheduled_ = Clock::scheduleAt(deadline, [self = shared_from_this()] {
        DispatchQueue::main()->async([self] { self->fireFromMainQueue(); });
    });
}

void Timer::fireFromMainQueue() {
    Block block;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        scheduled_ = 0;
        block = block_;
        if (!repeats_) {
            valid_ = false;
            block_ = nullptr;
        }
    }
    if (block) block(*this);
    if (repeats_) arm(fireDate() + (interval_ > 0 ? interval_ : 0.0001));
}

void Timer::invalidate() {
    auto keepAlive = weak_from_this().lock();
    Block dropped;
    Clock::ScheduleId scheduled = 0;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        valid_ = false;
        scheduled = scheduled_;
        scheduled_ = 0;
        dropped = std::move(block_);
    }
    if (scheduled != 0) Clock::cancel(scheduled);
}

bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

TimeInterval Timer::fireDate() const {
    std::lock_guard lock(mutex_);
    return fireDate_;
}

}  // namespace platform
