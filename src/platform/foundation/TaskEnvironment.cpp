#include "platform/foundation/TaskEnvironment.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/foundation/Activity.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RunLoop.h"

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point guardDeadline(TimeInterval seconds) {
    return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

// Runs main tasks until the process is idle; false when the guard runs out first.
bool drainUntilIdle(SteadyClock::time_point deadline) {
    for (;;) {
        while (MainQueue::shared().runOne()) {
        }
        if (activity::isIdle() && MainQueue::shared().empty()) return true;
        if (SteadyClock::now() >= deadline) return false;
        activity::waitForChange(0.002);
    }
}

// Whether mock time may go to `t` now: always, unless an exchange with a peer outside the process is in flight
// and has not been running for that long in real time.
bool reachableNow(TimeInterval t) {
    const auto limit = activity::outsideTimeLimit();
    return !limit || *limit >= t;
}

// Moves mock time along with the real age of the exchanges with peers outside the process, towards `t`, and
// waits a moment of real time for them (or anything else) to move.
void followOutsidePeers(TimeInterval t) {
    const auto limit = activity::outsideTimeLimit();
    if (!limit) return;
    if (*limit > Clock::now()) Clock::advanceTo(*limit);
    activity::waitForChange(std::min(t - *limit, 0.005));
}

[[noreturn]] void guardExpired(const char* what, TimeInterval guard) {
    throw std::runtime_error(std::string(what) + ": not idle after " + std::to_string(guard) +
                             " real seconds: " + activity::describe());
}

}  // namespace

TaskEnvironment::TaskEnvironment(TimeInterval wallStart) {
    RunLoop::adoptCurrentThreadAsMain();
    MainQueue::shared().discardAll();
    Clock::installMock(wallStart);
}

TaskEnvironment::~TaskEnvironment() {
    // Let background work of this test end before the next test starts; drop what is still waiting.
    drainUntilIdle(guardDeadline(5.0));
    Clock::installMock(kDefaultWallStart);
    MainQueue::shared().discardAll();
    Clock::installReal();
}

void TaskEnvironment::runUntilIdle(TimeInterval realGuard) {
    if (!drainUntilIdle(guardDeadline(realGuard))) guardExpired("runUntilIdle", realGuard);
}

void TaskEnvironment::fastForwardTo(TimeInterval target, TimeInterval realGuard) {
    for (;;) {
        // The guard counts the real time the process stays busy, not the time it follows a peer outside it.
        if (!drainUntilIdle(guardDeadline(realGuard))) guardExpired("fastForward", realGuard);
        const auto next = Clock::nextDeadline();
        const bool last = !next || *next > target;
        const TimeInterval step = last ? target : *next;
        if (!reachableNow(step)) {
            followOutsidePeers(step);
            continue;
        }
        Clock::advanceTo(step);
        if (last) break;
    }
    if (!drainUntilIdle(guardDeadline(realGuard))) guardExpired("fastForward", realGuard);
}

void TaskEnvironment::fastForwardBy(TimeInterval delta, TimeInterval realGuard) {
    fastForwardTo(Clock::now() + delta, realGuard);
}

bool TaskEnvironment::runUntil(const std::function<bool()>& condition, TimeInterval realGuard) {
    // A test's condition often reads what another thread changes without posting to the main queue (a request
    // the simulated gateway has begun to hold): besides every main task, a change of the process's activity
    // makes it look again, and so does a short real-time turn.
    const auto deadline = guardDeadline(realGuard);
    while (!condition()) {
        if (MainQueue::shared().runOne()) continue;
        if (SteadyClock::now() >= deadline) return false;
        activity::waitForChange(0.005);
    }
    return true;
}

bool TaskEnvironment::runUntilAdvancing(const std::function<bool()>& condition, TimeInterval maxMockTime,
                                        TimeInterval realGuard) {
    const auto deadline = guardDeadline(realGuard);
    const TimeInterval limit = Clock::now() + maxMockTime;
    for (;;) {
        if (condition()) return true;
        if (MainQueue::shared().runOne()) continue;
        if (activity::isIdle()) {
            // Looked at again now that nothing runs: work that went idle after the first look (a request the
            // server has just begun to hold) must be seen before time moves past it.
            if (condition()) return true;
            auto next = Clock::nextDeadline();
            if (!next || *next > limit) return false;
            if (reachableNow(*next)) {
                Clock::advanceTo(*next);
                continue;
            }
            if (SteadyClock::now() >= deadline) return false;
            followOutsidePeers(*next);
            continue;
        }
        if (SteadyClock::now() >= deadline) return false;
        activity::waitForChange(0.002);
    }
}

}  // namespace platform
