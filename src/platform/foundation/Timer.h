#pragma once
// Timers on the main run loop. A pending timer keeps its block, and so whatever the block captures, alive
// until it fires (one-shot) or is invalidated.
//
//   auto timer = Timer::scheduledTimer(5.0, false, [weakSelf](Timer&) { ... });
//   timer->invalidate();
#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/Clock.h"

namespace platform {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    /// Schedules a timer that fires on the main queue `interval` seconds from now (and every `interval`
    /// seconds after that when `repeats`).
    static std::shared_ptr<Timer> scheduledTimer(TimeInterval interval, bool repeats, Block block);

    void invalidate();
    bool isValid() const;
    TimeInterval interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    /// The monotonic clock time of the next firing.
    TimeInterval fireDate() const;

    Timer(TimeInterval interval, bool repeats, Block block);
    ~Timer();

private:
    void arm(TimeInterval deadline);
    void fireFromMainQueue();

    const TimeInterval interval_;
    const bool repeats_;
    mutable std::mutex mutex_;
    Block block_;
    bool valid_ = true;
    Clock::ScheduleId scheduled_ = 0;
    TimeInterval fireDate_ = 0;
};

}  // namespace platform
