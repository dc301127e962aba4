#include "platform/foundation/Clock.h"

#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Key = std::pair<TimeInterval, Clock::ScheduleId>;

TimeInterval realMonotonic() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TimeInterval realWall() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class Scheduler {
public:
    static Scheduler& shared() {
        static Scheduler* instance = new Scheduler();  // lives for the process: its thread never stops
        return *instance;
    }

    TimeInterval now() {
        std::lock_guard lock(mutex_);
        return mock_ ? mockNow_ : realMonotonic();
    }
    TimeInterval wallNow() {
        std::lock_guard lock(mutex_);
        return mock_ ? mockWallStart_ + mockNow_ : realWall();
    }
    bool isMock() {
        std::lock_guard lock(mutex_);
        return mock_;
    }

    Clock::ScheduleId schedule(TimeInterval deadline, std::function<void()> callback) {
        std::lock_guard lock(mutex_);
        const Clock::ScheduleId id = ++lastId_;
        const Key key{deadline, id};
        entries_.emplace(key, std::move(callback));
        index_.emplace(id, key);
        // The driver wakes only for a deadline earlier than the one it sleeps until: an HTTP deadline set and
        // cancelled at each call does not wake a thread each time.
        if (!mock_ && deadline < driverWakesAt_) cv_.notify_all();
        return id;
    }

    bool cancel(Clock::ScheduleId id) {
        std::function<void()> dropped;
        std::lock_guard lock(mutex_);
        auto found = index_.find(id);
        if (found == index_.end()) return false;
        auto entry = entries_.find(found->second);
        dropped = std::move(entry->second);
        entries_.erase(entry);
        index_.erase(found);
        // `dropped` is destroyed after the lock is released (declared first).
        return true;
    }

    void install(bool mock, TimeInterval wallStart) {
        std::map<Key, std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            mock_ = mock;
            mockNow_ = 0;
            mockWallStart_ = wallStart;
            dropped.swap(entries_);
            index_.clear();
            cv_.notify_all();
        }
    }

    std::optional<TimeInterval> nextDeadline() {
        std::lock_guard lock(mutex_);
        if (entries_.empty()) return std::nullopt;
        return entries_.begin()->first.first;
    }

    void advanceTo(TimeInterval t) {
        for (;;) {
            std::function<void()> callback;
            {
                std::lock_guard lock(mutex_);
                if (!mock_) return;
                if (entries_.empty() || entries_.begin()->first.first > t) {
                    if (t > mockNow_) mockNow_ = t;
                    return;
                }
                auto first = entries_.begin();
                if (first->first.first > mockNow_) mockNow_ = first->first.first;
                callback = std::move(first->second);
                index_.erase(first->first.second);
                entries_.erase(first);
            }
            callback();
        }
    }

private:
    Scheduler() : thread_([this] { loop(); }) { thread_.detach(); }

    // Real-time driver: runs each callback when its deadline passes. Idle while the mock clock is installed.
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (mock_ || entries_.empty()) {
                driverWakesAt_ = kNever;
                cv_.wait(lock);
                continue;
            }
            auto first = entries_.begin();
            const TimeInterval wait = first->first.first - realMonotonic();
            if (wait > 0) {
                driverWakesAt_ = first->first.first;
                cv_.wait_for(lock, std::chrono::duration<double>(wait));
                continue;
            }
            auto callback = std::move(first->second);
            index_.erase(first->first.second);
            entries_.erase(first);
            lock.unlock();
            callback();
            callback = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::map<Key, std::function<void()>> entries_;
    std::unordered_map<Clock::ScheduleId, Key> index_;
    Clock::ScheduleId lastId_ = 0;
    static constexpr TimeInterval kNever = std::numeric_limits<TimeInterval>::infinity();
    TimeInterval driverWakesAt_ = kNever;  // the deadline the real-time driver sleeps until
    bool mock_ = false;
    TimeInterval mockNow_ = 0;
    TimeInterval mockWallStart_ = 0;
    std::thread thread_;
};

}  // namespace

TimeInterval Clock::now() { return Scheduler::shared().now(); }
TimeInterval Clock::wallNow() { return Scheduler::shared().wallNow(); }
bool Clock::isMock() { return Scheduler::shared().isMock(); }
Clock::ScheduleId Clock::scheduleAt(TimeInterval deadline, std::function<void()> callback) {
    return Scheduler::shared().schedule(deadline, std::move(callback));
}
Clock::ScheduleId Clock::scheduleAfter(TimeInterval delay, std::function<void()> callback) {
    return scheduleAt(now() + (delay > 0 ? delay : 0), std::move(callback));
}
bool Clock::cancel(ScheduleId id) { return Scheduler::shared().cancel(id); }
void Clock::installMock(TimeInterval wallStart) { Scheduler::shared().install(true, wallStart); }
void Clock::installReal() { Scheduler::shared().install(false, 0); }
std::optional<TimeInterval> Clock::nextDeadline() { return Scheduler::shared().nextDeadline(); }
void Clock::advanceTo(TimeInterval t) { Scheduler::shared().advanceTo(t); }

}  // namespace platform
