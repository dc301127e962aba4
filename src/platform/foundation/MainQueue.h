#pragma once
// Internal: the main queue's task list and the identity of the main thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class MainQueue {
public:
    static MainQueue& shared();

    /// Queues `task` and wakes the main thread, or, on a thread that defers its wake-ups, leaves the wake-up to
    /// that thread's next flushDeferredWake().
    void post(std::function<void()> task);
    /// For the network thread: the main-queue tasks it posts (the completions it runs) wake the main thread only
    /// when it flushes, once the exchange it starts next has sent its request and it waits for the answer, so
    /// that waking the main thread never delays that request.
    static void deferWakeUpsOnThisThread();
    static void flushDeferredWake();
    /// Whether this thread has posted a task whose wake-up it has not flushed yet.
    static bool hasDeferredWake();
    /// Runs one task if there is one; must be called on the main thread.
    bool runOne();
    /// Waits up to `realSeconds` for a task to arrive (a negative wait: until one arrives, however long).
    /// Answers at once when a task is already waiting; each wait that sleeps counts as one wake-up.
    void waitForTask(double realSeconds);
    /// How many times the main thread has slept in waitForTask and woken up since the process started.
    std::uint64_t wakeUps();
    void discardAll();
    bool empty();

    void adoptCurrentThread();
    bool isMainThread();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    std::thread::id mainThread_;
    std::uint64_t wakeUps_ = 0;
};

}  // namespace platform
