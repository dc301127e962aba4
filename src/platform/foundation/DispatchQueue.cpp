/*
 * Runs three kinds of queue: the main queue hands its tasks to the main run loop, and concurrent
 * and serial queues hand theirs to one growing thread pool. Each queued task is reported to the
 * activity counters with taskQueued when it is handed over, and pool-run tasks report taskFinished
 * once they have run and dropped their captures, so a test environment can tell when work is
 * pending. A thread-local pointer, set for the span of each task, tells current() which queue is
 * running. The semaphore adjusts the same counters, so a blocked waiter counts as idle.
 */
#include "platform/foundation/DispatchQueue.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "platform/foundation/Activity.h"
#include "platform/foundation/MainQueue.h"

namespace platform {
namespace {

// Null outside any queue's task; current() adds the main-thread case.
thread_local DispatchQueue* tlsCurrentQueue = nullptr;

// Restores the previous value rather than null, so a task run inline through runNowIfIdle from
// inside another queue's task puts the outer queue back afterwards.
struct CurrentQueueScope {
    explicit CurrentQueueScope(DispatchQueue* q) : previous(tlsCurrentQueue) { tlsCurrentQueue = q; }
    ~CurrentQueueScope() { tlsCurrentQueue = previous; }
    DispatchQueue* previous;
};

// A pool that grows when every thread is busy (a blocked global task must never starve the others).
class ThreadPool {
public:
    static ThreadPool& shared() {
        static ThreadPool* pool = new ThreadPool();  // lives for the process
        return *pool;
    }

    void submit(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The new thread counts as idle at once, so a second submit before it reaches its wait
        // spawns no extra thread. Once 256 threads exist, further jobs wait for a thread to free
        // up.
        if (idle_ == 0 && threads_ < kMaxThreads) {
            ++threads_;
            ++idle_;
            std::thread([this] { work(); }).detach();
        }
        cv_.notify_one();
    }

private:
    static constexpr int kMaxThreads = 256;

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // The predicate sends a thread back to waiting after a spurious wakeup, or when
            // another thread took the job.
            cv_.wait(lock, [this] { return !jobs_.empty(); });
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            --idle_;
            lock.unlock();
            job();
            // Destroys the job's captures before locking again, so a capture whose destructor
            // calls submit does not deadlock on mutex_.
            job = nullptr;
            lock.lock();
            ++idle_;
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    int threads_ = 0;
    int idle_ = 0;
};

class MainDispatchQueue final : public DispatchQueue {
public:
    MainDispatchQueue() : DispatchQueue("com.apple.main-thread") {}
    void async(Task task) override {
        activity::taskQueued();
        MainQueue::shared().post(std::move(task));
    }
};

class ConcurrentQueue final : public DispatchQueue {
public:
    explicit ConcurrentQueue(std::string label) : DispatchQueue(std::move(label)) {}
    void async(Task task) override {
        activity::taskQueued();
        // Captures the raw queue pointer; the global queues built from this class are never
        // destroyed.
        ThreadPool::shared().submit([this, task = std::move(task)]() mutable {
            {
                CurrentQueueScope scope(this);
                task();
                // Dropping the captures inside the scope and before taskFinished keeps the
                // environment busy until their destructors have run.
                task = nullptr;
            }
            activity::taskFinished();
        });
    }
};

class SerialQueue final : public DispatchQueue {
public:
    explicit SerialQueue(std::string label) : DispatchQueue(std::move(label)) {}
    void async(Task task) override {
        activity::taskQueued();
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        // draining_ stays true while a drain job is queued or running, so at most one pool thread
        // works this queue and tasks keep FIFO order.
        if (!draining_) {
            draining_ = true;
            // The drain job holds a shared_ptr, so the queue outlives its pending tasks even if
            // every caller drops it.
            ThreadPool::shared().submit([self = shared_from_this()] { static_cast<SerialQueue&>(*self).drain(); });
        }
    }

    bool runNowIfIdle(Task& task) override {
        {
            std::lock_guard lock(mutex_);
            if (draining_) return false;  // not draining: nothing is queued either
            // Claiming draining_ makes concurrent async calls only append, so their tasks run
            // after this one.
            draining_ = true;
        }
        activity::taskQueued();
        {
            CurrentQueueScope scope(this);
            task();
            task = nullptr;
        }
        activity::taskFinished();
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) {
            draining_ = false;
        } else {
            // Tasks queued while this one ran go to the pool instead of running here, so the
            // caller gets its thread back after its own task.
            ThreadPool::shared().submit([self = shared_from_this()] { static_cast<SerialQueue&>(*self).drain(); });
        }
        return true;
    }

private:
    void drain() {
        CurrentQueueScope scope(this);
        for (;;) {
            Task task;
            {
                std::lock_guard lock(mutex_);
                if (tasks_.empty()) {
                    // Cleared under the lock, so an async arriving just after sees false and
                    // submits a fresh drain.
                    draining_ = false;
                    return;
                }
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // Runs unlocked, so the task may queue more work on this same queue.
            task();
            task = nullptr;
            activity::taskFinished();
        }
    }

    std::mutex mutex_;
    std::deque<Task> tasks_;
    bool draining_ = false;
};

}  // namespace

std::shared_ptr<DispatchQueue> DispatchQueue::main() {
    // Never freed, so the queue outlives static destruction at exit.
    static auto* queue = new std::shared_ptr<DispatchQueue>(std::make_shared<MainDispatchQueue>());
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global(QualityOfService qos) {
    static auto* queues = [] {
        auto* all = new std::shared_ptr<DispatchQueue>[5];
        const char* names[] = {"com.apple.root.user-interactive-qos", "com.apple.root.user-initiated-qos",
                               "com.apple.root.default-qos", "com.apple.root.utility-qos",
                               "com.apple.root.background-qos"};
        for (int i = 0; i < 5; ++i) all[i] = std::make_shared<ConcurrentQueue>(names[i]);
        return all;
    }();
    // Indexed by the enum's order, which matches the order of the names above; all five queues
    // share one pool.
    return queues[static_cast<int>(qos)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::serial(std::string label) {
    return std::make_shared<SerialQueue>(std::move(label));
}

DispatchQueue* DispatchQueue::current() {
    // The main thread is reported as the main queue even outside a queued task.
    if (tlsCurrentQueue == nullptr && MainQueue::shared().isMainThread()) return main().get();
    return tlsCurrentQueue;
}

bool DispatchQueue::isMainThread() { return MainQueue::shared().isMainThread(); }

void DispatchQueue::after(TimeInterval delay, Task task) {
    // The callback only hands the task on, as the clock requires, and keeps the queue alive until
    // then.
    Clock::scheduleAfter(delay, [self = shared_from_this(), task = std::move(task)]() mutable {
        self->async(std::move(task));
    });
}

void DispatchQueue::sync(Task task) {
    // Running at once avoids waiting on the main queue from the very thread that must run it.
    if (this == main().get() && isMainThread()) {
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    // Captures locals by reference; the wait below keeps them alive until the task has run.
    async([&] {
        task();
        done.set_value();
    });
    finished.wait();
}

// ---- semaphore ----

struct DispatchSemaphore::Impl {
    std::mutex mutex;
    std::condition_variable cv;
    long value = 0;
    long waiters = 0;
    // wakeups counts signals handed directly to waiting threads; each woken thread takes one, so a
    // spurious wakeup goes back to waiting.
    long wakeups = 0;
};

DispatchSemaphore::DispatchSemaphore(long value) : impl_(std::make_unique<Impl>()) { impl_->value = value; }
DispatchSemaphore::~DispatchSemaphore() = default;

void DispatchSemaphore::signal() {
    std::lock_guard lock(impl_->mutex);
    // With a waiter present, the signal goes to it as a wakeup rather than into value, so a thread
    // that calls wait() later cannot take it first.
    if (impl_->waiters > 0) {
        --impl_->waiters;
        ++impl_->wakeups;
        // The woken thread is busy again from this moment, so the environment never sees a gap.
        activity::taskQueued();
        impl_->cv.notify_one();
    } else {
        ++impl_->value;
    }
}

void DispatchSemaphore::wait() {
    std::unique_lock lock(impl_->mutex);
    // Fast path: the thread never blocks, so the activity counters are left alone.
    if (impl_->value > 0) {
        --impl_->value;
        return;
    }
    ++impl_->waiters;
    activity::taskFinished();  // a waiting thread is not busy
    impl_->cv.wait(lock, [this] { return impl_->wakeups > 0; });
    --impl_->wakeups;
}

}  // namespace platform
