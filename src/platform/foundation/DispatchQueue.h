#pragma once
// Dispatch queues: the main queue (run by the main run loop on the main thread), global queues backed by a
// growing thread pool, and serial queues that run one task at a time, in order, on pool threads.
//
//   DispatchQueue::main()->async([] { ... });                // on the main thread, after what is queued
//   DispatchQueue::global()->after(0.5, [] { ... });         // delayed on the clock; cannot be cancelled
//   auto queue = DispatchQueue::serial("com.example.work");  // FIFO, one at a time
//
// The main thread is the thread that runs the main run loop (RunLoop::run) or owns the test's
// TaskEnvironment. Main-queue tasks queued before such a thread exists wait for it.
// Trap: sync() on the queue you are running on deadlocks, as on the platform.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"

namespace platform {

enum class QualityOfService { UserInteractive, UserInitiated, Default, Utility, Background };

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    using Task = std::function<void()>;

    static std::shared_ptr<DispatchQueue> main();
    /// The concurrent queue of a quality of service (all share one pool; the class is a label only).
    static std::shared_ptr<DispatchQueue> global(QualityOfService qos = QualityOfService::Default);
    static std::shared_ptr<DispatchQueue> serial(std::string label);

    /// The queue running the current task, or null on a thread that no queue owns.
    static DispatchQueue* current();
    static bool isMainThread();

    virtual ~DispatchQueue() = default;
    virtual void async(Task task) = 0;
    /// Queues `task` once `delay` seconds have passed on the clock.
    void after(TimeInterval delay, Task task);
    /// Runs `task` on this queue and waits for it. On the main queue from the main thread it runs at once.
    void sync(Task task);
    const std::string& label() const { return label_; }
    bool isCurrent() const { return current() == this; }

    /// For the platform's own hand-overs (the network thread delivering an answer): when this is a serial queue
    /// with nothing queued or running, runs `task` at once on the calling thread as this queue's task (no thread
    /// switch, no wait for a thread to wake up) and answers true; otherwise leaves `task` alone and answers
    /// false. What is queued meanwhile runs after it, as usual.
    virtual bool runNowIfIdle(Task& task) { return false; }

protected:
    explicit DispatchQueue(std::string label) : label_(std::move(label)) {}

private:
    std::string label_;
};

/// A counting semaphore. A thread that waits does not count as busy for the task environment, so a
/// global-queue task may block on it while the main queue and mock time go on.
class DispatchSemaphore {
public:
    explicit DispatchSemaphore(long value = 0);
    ~DispatchSemaphore();
    DispatchSemaphore(const DispatchSemaphore&) = delete;
    DispatchSemaphore& operator=(const DispatchSemaphore&) = delete;

    void signal();
    /// Waits without a time-out.
    void wait();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
