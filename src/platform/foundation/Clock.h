#pragma once
// The one clock that every delay, timer and HTTP deadline reads.
//
// Production runs on real time: a scheduler thread runs each scheduled callback when its deadline passes.
// Tests install a mock clock through TaskEnvironment: time then stands still until the environment moves it,
// and every callback that falls due runs, in deadline order, on the thread that moved the clock.
//
//   auto id = Clock::scheduleAfter(5.0, [queue, task] { queue->async(task); });
//   Clock::cancel(id);  // false when it already ran
//
// Trap: a scheduled callback runs on the scheduler thread (real time) or on the thread that advances the
// mock clock. It must only hand work on (post to a queue, release a waiter); it must never block.
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

/// Seconds, as the phone platform counts them.
using TimeInterval = double;

class Clock {
public:
    using ScheduleId = std::uint64_t;

    /// Monotonic seconds. Real: since the process started. Mock: whatever the test environment set.
    static TimeInterval now();
    /// Seconds since 1970-01-01 UTC. Under the mock clock it moves with mock time from a fixed start.
    static TimeInterval wallNow();
    static bool isMock();

    /// Runs `callback` once the clock reaches `deadline`; answers an id for cancel().
    static ScheduleId scheduleAt(TimeInterval deadline, std::function<void()> callback);
    static ScheduleId scheduleAfter(TimeInterval delay, std::function<void()> callback);
    /// Drops a scheduled callback that has not run yet; answers whether it was still pending.
    static bool cancel(ScheduleId id);

    // --- mock control, used by TaskEnvironment ---
    /// Switches to the mock clock at monotonic time 0 and wall time `wallStart`; drops everything scheduled.
    static void installMock(TimeInterval wallStart);
    /// Back to real time; drops everything scheduled.
    static void installReal();
    /// The earliest pending deadline of the mock clock.
    static std::optional<TimeInterval> nextDeadline();
    /// Moves mock time to `t` (never backwards) and runs every callback due by then, in order.
    static void advanceTo(TimeInterval t);
};

}  // namespace platform
