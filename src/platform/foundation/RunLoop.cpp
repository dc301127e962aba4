#include "platform/foundation/RunLoop.h"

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
    // Past a day the time-out is no time-out: the sleep is not cut short either way.
    const bool forever = !(realTimeout < 24 * 3600.0);
    const auto deadline =
        forever ? SteadyClock::time_point::max()
                : SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                           std::chrono::duration<double>(realTimeout > 0 ? realTimeout : 0));
    auto& queue = MainQueue::shared();
    while (!condition()) {
        if (queue.runOne()) continue;
        if (beforeWaiting) {
            beforeWaiting();
            if (!queue.empty() || condition()) continue;
        }
        const auto now = SteadyClock::now();
        if (now >= deadline) return false;
        queue.waitForTask(forever ? -1 : std::chrono::duration<double>(deadline - now).count());
    }
    return true;
}

bool RunLoop::runOne() { return MainQueue::shared().runOne(); }

void RunLoop::wakeUp() { DispatchQueue::main()->async([] {}); }

std::uint64_t RunLoop::wakeUps() { return MainQueue::shared().wakeUps(); }

void RunLoop::discardPending() { MainQueue::shared().discardAll(); }

}  // namespace platform
