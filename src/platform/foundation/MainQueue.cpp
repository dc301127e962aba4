#include "platform/foundation/MainQueue.h"

#include <chrono>

#include "platform/foundation/Activity.h"

namespace platform {

namespace {
thread_local bool tlsDefersWakeUps = false;
thread_local bool tlsWakeUpDeferred = false;
}  // namespace

MainQueue& MainQueue::shared() {
    static MainQueue* queue = new MainQueue();
    return *queue;
}

void MainQueue::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    if (tlsDefersWakeUps) {
        tlsWakeUpDeferred = true;
        return;
    }
    cv_.notify_all();
}

void MainQueue::deferWakeUpsOnThisThread() { tlsDefersWakeUps = true; }

void MainQueue::flushDeferredWake() {
    if (!tlsWakeUpDeferred) return;
    tlsWakeUpDeferred = false;
    shared().cv_.notify_all();
}

bool MainQueue::hasDeferredWake() { return tlsWakeUpDeferred; }

bool MainQueue::runOne() {
    std::function<void()> task;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    task();
    task = nullptr;
    activity::taskFinished();
    return true;
}

void MainQueue::waitForTask(double realSeconds) {
    std::unique_lock lock(mutex_);
    if (!tasks_.empty()) return;
    if (realSeconds < 0) {
        cv_.wait(lock, [this] { return !tasks_.empty(); });
    } else {
        cv_.wait_for(lock, std::chrono::duration<double>(realSeconds), [this] { return !tasks_.empty(); });
    }
    ++wakeUps_;
}

std::uint64_t MainQueue::wakeUps() {
    std::lock_guard lock(mutex_);
    return wakeUps_;
}

void MainQueue::discardAll() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
    for (size_t i = 0; i < dropped.size(); ++i) activity::taskFinished();
}

bool MainQueue::empty() {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

void MainQueue::adoptCurrentThread() {
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

bool MainQueue::isMainThread() {
    std::lock_guard lock(mutex_);
    return mainThread_ == std::this_thread::get_id();
}

}  // namespace platform
