#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/Timer.h"

using namespace platform;

namespace {

class PlatformRunLoopTest : public ::testing::Test {
protected:
    TaskEnvironment env;
};

TEST_F(PlatformRunLoopTest, MainQueueRunsTasksInOrderOnTheMainThread) {
    std::vector<int> order;
    bool allOnMain = true;
    for (int i = 0; i < 5; ++i) {
        DispatchQueue::main()->async([&, i] {
            order.push_back(i);
            allOnMain = allOnMain && DispatchQueue::isMainThread();
            if (i == 2) DispatchQueue::main()->async([&] { order.push_back(99); });
        });
    }
    env.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 99}));
    EXPECT_TRUE(allOnMain);
}

TEST_F(PlatformRunLoopTest, RearmedOneShotTimerFires24TimesIn120Seconds) {
    std::vector<TimeInterval> firings;
    std::function<void()> arm;
    std::shared_ptr<Timer> timer;
    arm = [&] {
        timer = Timer::scheduledTimer(5.0, false, [&](Timer&) {
            firings.push_back(Clock::now());
            arm();
        });
    };
    arm();
    env.fastForwardBy(120.0);
    ASSERT_EQ(firings.size(), 24u);
    for (size_t i = 0; i < firings.size(); ++i) EXPECT_DOUBLE_EQ(firings[i], 5.0 * (i + 1));
    timer->invalidate();
}

TEST_F(PlatformRunLoopTest, SerialQueueRunsOneTaskAtATime) {
    auto queue = DispatchQueue::serial("test.serial");
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::vector<int> order;
    for (int i = 0; i < 50; ++i) {
        queue->async([&, i] {
            int now = ++running;
            int seen = maxRunning.load();
            while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
            }
            order.push_back(i);
            --running;
        });
    }
    env.runUntilIdle();
    EXPECT_EQ(maxRunning.load(), 1);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(PlatformRunLoopTest, DelayedTasksRunInDeadlineOrderAcrossQueues) {
    std::vector<std::string> seen;
    std::mutex m;
    auto record = [&](std::string s) {
        std::lock_guard lock(m);
        seen.push_back(std::move(s));
    };
    DispatchQueue::main()->after(3.0, [&] { record("main3"); });
    DispatchQueue::global()->after(1.0, [&] { record("global1"); });
    DispatchQueue::main()->after(0.5, [&] { record("main0.5"); });
    env.fastForwardBy(2.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"main0.5", "global1"}));
    env.fastForwardBy(1.0);
    EXPECT_EQ(seen.back(), "main3");
}

}  // namespace
