#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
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

// The network thread hands an answer's completion to the session's serial queue this way: it must run there and
// then only when the queue has nothing queued or running, as that queue's task, ahead of what it queues itself.
TEST_F(PlatformRunLoopTest, HandOverRunsAtOnceOnlyOnAnIdleSerialQueue) {
    auto queue = DispatchQueue::serial("test.handOver");
    std::vector<std::string> order;  // written by the queue's tasks, one at a time
    const auto caller = std::this_thread::get_id();
    bool ranHereAsTheQueue = false;
    DispatchQueue::Task handedOver = [&] {
        ranHereAsTheQueue = std::this_thread::get_id() == caller && queue->isCurrent();
        queue->async([&] { order.push_back("queued by it"); });
        order.push_back("handed over");
    };
    EXPECT_TRUE(queue->runNowIfIdle(handedOver));
    EXPECT_TRUE(ranHereAsTheQueue);
    env.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"handed over", "queued by it"}));

    // A queue running a task refuses, and the task stays with the caller.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> blocking{false};
    queue->async([&, released] {
        blocking = true;
        released.wait();
        order.push_back("running");
    });
    while (!blocking) std::this_thread::yield();
    bool ran = false;
    DispatchQueue::Task refused = [&] { ran = true; };
    EXPECT_FALSE(queue->runNowIfIdle(refused));
    release.set_value();
    env.runUntilIdle();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(refused);

    // The main queue and the global queues never take one.
    EXPECT_FALSE(DispatchQueue::main()->runNowIfIdle(refused));
    EXPECT_FALSE(DispatchQueue::global()->runNowIfIdle(refused));
    env.runUntilIdle();
    EXPECT_FALSE(ran);
}

// A state that comes about while the process goes idle (a server thread beginning to hold a request) and ends
// when mock time moves on (the hold's deadline) is seen before time moves: here it comes about during the first
// look at the condition, and a timer 1 s later ends it.
TEST_F(PlatformRunLoopTest, RunUntilAdvancingSeesWhatBecameTrueBeforeMovingTime) {
    const auto start = env.now();
    bool holding = false;
    int looks = 0;
    auto ends = Timer::scheduledTimer(1.0, false, [&](Timer&) { holding = false; });
    const bool seen = env.runUntilAdvancing(
        [&] {
            if (looks++ > 0) return holding;
            holding = true;
            return false;
        },
        10.0);
    EXPECT_TRUE(seen);
    EXPECT_DOUBLE_EQ(env.now(), start);
    ends->invalidate();
}

// On real time the clock's driver sleeps until the earliest deadline and is woken only for an earlier one.
TEST(PlatformRealClock, EarlierDeadlineWakesTheDriverSleepingUntilALaterOne) {
    const auto late = Clock::scheduleAfter(600.0, [] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the driver now sleeps until the late deadline
    auto early = std::make_shared<std::promise<void>>();
    auto fired = early->get_future();
    Clock::scheduleAfter(0.01, [early] { early->set_value(); });
    EXPECT_EQ(fired.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    Clock::cancel(late);
}


// On real time the main run loop sleeps until a task comes: nothing wakes it on a period. A timer wakes it when
// it falls due, another thread by posting (wakeUp()), and each sleep is preceded by the before-waiting call.
class PlatformRealRunLoop : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::adoptCurrentThreadAsMain();
        RunLoop::discardPending();
    }
    void TearDown() override { RunLoop::discardPending(); }
};

TEST_F(PlatformRealRunLoop, NothingDueMeansNoWakeUpUntilTheTimeOut) {
    const auto before = RunLoop::wakeUps();
    EXPECT_FALSE(RunLoop::runUntil([] { return false; }, 0.3));
    EXPECT_LE(RunLoop::wakeUps() - before, 1u) << "only the time-out's";
}

TEST_F(PlatformRealRunLoop, ATimerAndAnotherThreadWakeItWhenTheyHaveSomethingToSay) {
    bool fired = false;
    auto timer = Timer::scheduledTimer(0.1, false, [&](Timer&) { fired = true; });
    auto before = RunLoop::wakeUps();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunLoop::runUntil([&] { return fired; }, 5.0));
    EXPECT_LE(RunLoop::wakeUps() - before, 2u);

    std::atomic<bool> done{false};
    before = RunLoop::wakeUps();
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        done = true;
        RunLoop::wakeUp();
    });
    EXPECT_TRUE(RunLoop::runUntil([&] { return done.load(); }, 5.0));
    other.join();
    EXPECT_LE(RunLoop::wakeUps() - before, 2u);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
}

// A time-out of any length is a time-out: the longest ones sleep as the others do (no spinning, no early end
// from an overflowing deadline) until what they wait for comes.
TEST_F(PlatformRealRunLoop, ALongTimeOutSleepsUntilItsConditionHolds) {
    for (const double timeout : {86400.0, 1e7, 1e300, std::numeric_limits<double>::max(), RunLoop::kForever}) {
        SCOPED_TRACE(timeout);
        std::atomic<bool> done{false};
        const auto before = RunLoop::wakeUps();
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            done = true;
            RunLoop::wakeUp();
        });
        EXPECT_TRUE(RunLoop::runUntil([&] { return done.load(); }, timeout));
        other.join();
        EXPECT_LE(RunLoop::wakeUps() - before, 2u);
    }
}

TEST_F(PlatformRealRunLoop, BeforeWaitingComesOncePerSleepAndWhatItPostsRunsFirst) {
    int calls = 0;
    bool posted = false, ran = false;
    auto timer = Timer::scheduledTimer(0.05, false, [](Timer&) {});
    RunLoop::runUntil([] { return false; }, 0.2, [&] {
        ++calls;
        if (!posted) {
            posted = true;
            DispatchQueue::main()->async([&] { ran = true; });
        }
    });
    EXPECT_TRUE(ran);
    // Before the first sleep (after the posted task ran, again), at the timer, at the time-out's end.
    EXPECT_GE(calls, 3);
    EXPECT_LE(calls, 5);
}

}  // namespace
