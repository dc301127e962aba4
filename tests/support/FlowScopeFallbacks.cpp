/*
 * Sends each flow-scope fallback report to the newest living FlowScopeFallbacks, or fails the
 * running test when none lives. A static installer sets the trap when the test support loads. Each
 * FlowScopeFallbacks pushes itself onto a shared, mutex-guarded stack when built and removes
 * itself when destroyed. Any reports it still holds at that point fail the test.
 */
#include "support/FlowScopeFallbacks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "gateway/KSFlowScope.h"

namespace kestrune::testing {

namespace {

struct FallbackCaptures {
    std::mutex mutex;
    std::vector<FlowScopeFallbacks*> stack;  // innermost last
};
FallbackCaptures& fallbackCaptures() {
    // The stack is allocated on the heap and never deleted, so the trap and any collector
    // destroyed during program exit can still reach it.
    static FallbackCaptures* all = new FallbackCaptures;
    return *all;
}

}  // namespace

struct FallbackTrapInstaller {
    FallbackTrapInstaller() {
        KSFlowScope::setFallbackTrap([](const std::string& site, std::size_t launchesRunning) {
            std::string report = site + " while " + std::to_string(launchesRunning) + " launches run";
            auto& all = fallbackCaptures();
            std::lock_guard lock(all.mutex);
            // Only the innermost collector receives the report, such as "site while 2 launches
            // run"; outer collectors see nothing while an inner one lives.
            if (!all.stack.empty()) return all.stack.back()->add(std::move(report));
            ADD_FAILURE() << "The flow scope was guessed at " << report
                          << ": nothing was entered there, and the fallback answers only the newest launch. Bind "
                             "the work to its owner or enter its owner's scope.";
        });
    }
};

namespace {
const FallbackTrapInstaller fallbackTrapInstalled;
}  // namespace

FlowScopeFallbacks::FlowScopeFallbacks() {
    auto& all = fallbackCaptures();
    std::lock_guard lock(all.mutex);
    all.stack.push_back(this);
}

FlowScopeFallbacks::~FlowScopeFallbacks() {
    {
        auto& all = fallbackCaptures();
        std::lock_guard lock(all.mutex);
        // The collector is erased by value rather than popped, so collectors that end out of
        // stacking order, on different threads, leave the others in place.
        std::erase(all.stack, this);
    }
    // The shared lock is released before this point; take() locks only this collector's own mutex.
    for (const auto& report : take()) ADD_FAILURE() << "The flow scope was guessed at " << report;
}

std::vector<std::string> FlowScopeFallbacks::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
}

void FlowScopeFallbacks::add(std::string report) {
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(report));
}

}  // namespace kestrune::testing
