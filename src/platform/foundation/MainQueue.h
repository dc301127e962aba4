#pragma once
// Internal: the main queue's task list and the identity of the main thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class MainQueue {
public:
    static MainQueue& shared();

    void post(std::function<void()> task);
    /// Runs one task if there is one; must be called on the main thread.
    bool runOne();
    /// Waits up to `realSeconds` for a task to arrive.
    void waitForTask(double realSeconds);
    void discardAll();
    bool empty();

    void adoptCurrentThread();
    bool isMainThread();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    std::thread::id mainThread_;
};

}  // namespace platform
