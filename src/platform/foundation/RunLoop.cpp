#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainQueue.h"

namespace platform {
namespace {
std::atomic<bool> gStopRequested{false};
}

void RunLoop::adoptCurrentThreadAsMain() { MainQueue::shared().adoptCurrentThread(); }

void RunLoop::run() {
    adoptCurrentThreadAsMain();
    gStopRequested = false;
    while (!gStopRequested) {
        if (!MainQueue::shared().runOne()) MainQueue::shared().waitForTask(-1);
    }
}

void RunLoop::stop() {
    gStopRequested = true;
    wakeUp();
}

bool RunLoop::runUntil(const std::function<bool()>& condition, TimeInterval realTimeout,
                       const std::function<void()>& beforeWaiting) {
    using SteadyClock = std::chrono::steady_clock;
    // Only an infinite time-out is for ever: a day, a year or more ends when it says. One sleep lasts at most
    // about eleven days, so that the clock's arithmetic never overflows; the loop then sleeps again.
    constexpr double kLongestSleep = 1e6;
    const bool forever = realTimeout == kForever;
    const double timeout = realTimeout > 0 ? realTimeout : 0;  // none for a negative one or NaN
    const auto start = SteadyClock::now();
    auto& queue = MainQueue::shared();
    while (!condition()) {
        if (queue.runOne()) continue;
        if (beforeWaiting) {
            beforeWaiting();
            if (!queue.empty() || condition()) continue;
        }
        if (forever) {
            queue.waitForTask(-1);
            continue;
        }
        const double left = timeout - std::chrono::duration<double>(SteadyClock::now() - start).count();
        if (left <= 0) return false;
        queue.waitForTask(std::min(left, kLongestSleep));
    }
    return true;
}

bool RunLoop::runOne() { return MainQueue::shared().runOne(); }

void RunLoop::wakeUp() { DispatchQueue::main()->async([] {}); }

std::uint64_t RunLoop::wakeUps() { return MainQueue::shared().wakeUps(); }

void RunLoop::discardPending() { MainQueue::shared().discardAll(); }

}  // namespace platform
