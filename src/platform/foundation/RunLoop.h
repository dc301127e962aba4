#pragma once
// The main run loop: the thread that calls run() (or owns a TaskEnvironment) is the main thread, and runs
// the main queue's tasks in the order they were queued.
//
//   int main() { start(); platform::RunLoop::run(); }   // until RunLoop::stop()
//
// Between tasks the main thread sleeps until a task is posted: a timer or a delayed task that falls due posts
// one, and so does every completion handed to the main queue. Nothing wakes it on a period.
// Trap: a condition of runUntil() is looked at after each task and when the time-out ends. State that another
// thread changes without posting to the main queue is seen only then: such a thread calls wakeUp().
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/foundation/Clock.h"

namespace platform {

class RunLoop {
public:
    /// A time-out that never ends.
    static constexpr TimeInterval kForever = std::numeric_limits<TimeInterval>::infinity();

    /// Makes the calling thread the main thread.
    static void adoptCurrentThreadAsMain();
    /// Runs main-queue tasks until stop() is called. Adopts the calling thread as the main thread.
    static void run();
    static void stop();
    /// Runs main-queue tasks until `condition` holds or `realTimeout` real seconds pass (however many: only
    /// kForever never ends); answers the condition.
    /// `beforeWaiting`, when given, runs each time the queue is empty and the thread is about to sleep (what a
    /// screen shows once the work of a turn is done is drawn there); tasks it posts run before the sleep.
    static bool runUntil(const std::function<bool()>& condition, TimeInterval realTimeout,
                         const std::function<void()>& beforeWaiting = nullptr);
    /// Runs one ready main-queue task on the calling (main) thread; answers whether there was one.
    static bool runOne();
    /// Wakes the main thread so that it looks at its runUntil() condition again. Any thread.
    static void wakeUp();
    /// How many times the main thread has slept waiting for work and woken up since the process started.
    static std::uint64_t wakeUps();
    /// Drops every task waiting on the main queue without running it.
    static void discardPending();
};

}  // namespace platform
