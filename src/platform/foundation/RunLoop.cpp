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
        if (!MainQueue::shared().runOne()) MainQueue::shared().waitForTask(0.05);
    }
}

void RunLoop::stop() {
    gStopRequested = true;
    DispatchQueue::main()->async([] {});  // wakes the loop
}

bool RunLoop::runUntil(const std::function<bool()>& condition, TimeInterval realTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realTimeout);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (!MainQueue::shared().runOne()) MainQueue::shared().waitForTask(0.005);
    }
    return true;
}

bool RunLoop::runOne() { return MainQueue::shared().runOne(); }

void RunLoop::discardPending() { MainQueue::shared().discardAll(); }

}  // namespace platform
