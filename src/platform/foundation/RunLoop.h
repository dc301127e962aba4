#pragma once
// The main run loop: the thread that calls run() (or owns a TaskEnvironment) is the main thread, and runs
// the main queue's tasks in the order they were queued.
//
//   int main() { start(); platform::RunLoop::run(); }   // until RunLoop::stop()
#include <functional>

#include "platform/foundation/Clock.h"

namespace platform {

class RunLoop {
public:
    /// Makes the calling thread the main thread.
    static void adoptCurrentThreadAsMain();
    /// Runs main-queue tasks until stop() is called. Adopts the calling thread as the main thread.
    static void run();
    static void stop();
    /// Runs main-queue tasks until `condition` holds or `realTimeout` real seconds pass; answers the condition.
    static bool runUntil(const std::function<bool()>& condition, TimeInterval realTimeout);
    /// Runs one ready main-queue task on the calling (main) thread; answers whether there was one.
    static bool runOne();
    /// Drops every task waiting on the main queue without running it.
    static void discardPending();
};

}  // namespace platform
