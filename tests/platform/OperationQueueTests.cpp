/*
 * Tests OperationQueue with two kinds of operation. SyncOperation does its work in main(), and the
 * queue treats it as done once main() returns. AsyncOperation keeps its own ready, executing and
 * finished flags and stays executing until the test calls finish(). EventLog collects what each
 * operation did under a mutex, so the order of start and main entries from any thread can be
 * compared. The tests cover the concurrency limit, cancellation and readiness, dropping finished
 * operations, which references the queue holds and when it releases them, and adds from several
 * threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/TaskEnvironment.h"

using namespace platform;

namespace {

// What the operations of one test did, in order, from whichever thread.
class EventLog {
public:
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    // Returns a copy taken under the lock, so a caller can compare it while operations keep
    // adding.
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// A synchronous operation that logs its main() and tracks how many mains overlap.
class SyncOperation : public Operation {
public:
    SyncOperation(std::string tag, EventLog& log, std::atomic<int>* running = nullptr,
                  std::atomic<int>* maxRunning = nullptr)
        : tag_(std::move(tag)), log_(log), running_(running), maxRunning_(maxRunning) {}

    // running_ counts mains currently inside this section, and maxRunning_ keeps the highest count
    // seen. Both are given together or not at all, since maxRunning_ is read whenever running_ is
    // set.
    void main() override {
        if (running_) {
            int now = ++*running_;
            int seen = maxRunning_->load();
            // Raises maxRunning_ to now unless a higher value is already stored. A failed
            // compare_exchange_weak reloads seen and the loop retries. For example, with seen 1
            // and now 2 it stores 2; with seen 2 it stops.
            while (now > seen && !maxRunning_->compare_exchange_weak(seen, now)) {
            }
        }
        log_.add("main " + tag_);
        if (running_) --*running_;
    }

private:
    std::string tag_;
    EventLog& log_;
    std::atomic<int>* running_;
    std::atomic<int>* maxRunning_;
};

// An asynchronous operation with its own flags, as the library's operations have: it stays executing after
// start() until finish() is called.
class AsyncOperation : public Operation {
public:
    AsyncOperation(std::string tag, EventLog& log) : tag_(std::move(tag)), log_(log) {}

    // These overrides let the test, not the base class, decide when the queue sees this operation
    // as ready, running or done.
    bool isReady() const override { return ready_; }
    bool isExecuting() const override { return executing_; }
    bool isFinished() const override { return finished_; }
    bool isAsynchronous() const override { return true; }

    void start() override {
        log_.add("start " + tag_);
        startedOnMainThread = DispatchQueue::isMainThread();
        // A cancelled operation ends inside start() without main, and the queue must still count
        // it as finished.
        if (isCancelled()) {
            finish();
            return;
        }
        // The flags are set before stateDidChange so the new state is in place when the change is
        // announced. setReady and finish follow the same order.
        ready_ = false;
        executing_ = true;
        stateDidChange();
        log_.add("main " + tag_);
    }

    void cancel() override {
        Operation::cancel();
        // Off by default, so a cancelled operation stays queued until the queue starts it.
        if (finishOnCancel) finish();
    }

    void setReady(bool ready) {
        ready_ = ready;
        stateDidChange();
    }

    // Called from the test thread while the queue may read the flags from another thread, which is
    // why the flags are atomics.
    void finish() {
        executing_ = false;
        finished_ = true;
        stateDidChange();
    }

    std::atomic<bool> finishOnCancel{false};
    // Starts true so an operation that was never started cannot pass the background-thread check.
    std::atomic<bool> startedOnMainThread{true};

private:
    std::string tag_;
    EventLog& log_;
    std::atomic<bool> ready_{true};
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
};

class PlatformOperationQueueTest : public ::testing::Test {
protected:
    TaskEnvironment env;
    EventLog log;

    std::vector<std::shared_ptr<AsyncOperation>> makeAsync(const std::vector<std::string>& tags) {
        std::vector<std::shared_ptr<AsyncOperation>> operations;
        for (const auto& tag : tags) operations.push_back(std::make_shared<AsyncOperation>(tag, log));
        return operations;
    }
};

using Events = std::vector<std::string>;

TEST_F(PlatformOperationQueueTest, SerialQueueRunsSynchronousOperationsOneAtATimeInOrder) {
    OperationQueue queue;
    // A limit of 1 makes the queue serial: the 30 operations must log in order and never overlap.
    queue.setMaxConcurrentOperationCount(1);
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    Events expected;
    for (int i = 0; i < 30; ++i) {
        queue.addOperation(std::make_shared<SyncOperation>(std::to_string(i), log, &running, &maxRunning));
        expected.push_back("main " + std::to_string(i));
    }
    env.runUntilIdle();
    EXPECT_EQ(log.events(), expected);
    // A maximum of 1 shows no two mains ever ran at once.
    EXPECT_EQ(maxRunning.load(), 1);
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(PlatformOperationQueueTest, FinishFreesTheSlotAndTheNextStartsOnABackgroundThread) {
    OperationQueue queue;
    queue.setName("test.requests");
    queue.setMaxConcurrentOperationCount(1);
    auto ops = makeAsync({"a", "b", "c"});
    for (const auto& op : ops) queue.addOperation(op);
    EXPECT_EQ(queue.name(), "test.requests");

    // While a holds the slot, b and c wait; all three still count, and a stays first in
    // operations().
    env.runUntilIdle();
    EXPECT_EQ(log.events(), (Events{"start a", "main a"}));
    EXPECT_TRUE(ops[0]->isExecuting());
    EXPECT_EQ(queue.operationCount(), 3u);
    EXPECT_EQ(queue.operations().front(), ops[0]);

    // Finishing a frees the slot so b starts, and a leaves operations().
    ops[0]->finish();
    env.runUntilIdle();
    EXPECT_EQ(log.events(), (Events{"start a", "main a", "start b", "main b"}));
    EXPECT_EQ(queue.operations(), (std::vector<std::shared_ptr<Operation>>{ops[1], ops[2]}));

    ops[1]->finish();
    env.runUntilIdle();
    ops[2]->finish();
    env.runUntilIdle();
    EXPECT_EQ(log.events().size(), 6u);
    EXPECT_EQ(queue.operationCount(), 0u);
    for (const auto& op : ops) EXPECT_FALSE(op->startedOnMainThread) << "start() must run on a background thread";
}

TEST_F(PlatformOperationQueueTest, WithoutALimitEveryReadyOperationStarts) {
    OperationQueue queue;
    // The default limit must let all three start at once.
    EXPECT_EQ(queue.maxConcurrentOperationCount(), OperationQueue::kDefaultMaxConcurrentOperationCount);
    auto ops = makeAsync({"a", "b", "c"});
    for (const auto& op : ops) queue.addOperation(op);
    env.runUntilIdle();
    for (const auto& op : ops) EXPECT_TRUE(op->isExecuting());
    for (const auto& op : ops) op->finish();
    env.runUntilIdle();
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(PlatformOperationQueueTest, CancelledBeforeItsTurnIsStartedAndFinishedWithoutMain) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    auto blocker = std::make_shared<AsyncOperation>("blocker", log);
    auto plain = std::make_shared<SyncOperation>("plain", log);
    auto async = std::make_shared<AsyncOperation>("async", log);  // finishOnCancel stays false
    auto after = std::make_shared<SyncOperation>("after", log);
    queue.addOperation(blocker);
    queue.addOperation(plain);
    queue.addOperation(async);
    queue.addOperation(after);
    env.runUntilIdle();

    // Cancelling while blocker runs marks both operations but leaves them queued; neither finishes
    // yet.
    plain->cancel();
    async->cancel();
    env.runUntilIdle();
    EXPECT_FALSE(plain->isFinished()) << "cancel alone must not finish a waiting operation";
    EXPECT_EQ(queue.operationCount(), 4u);

    blocker->finish();
    env.runUntilIdle();
    // The cancelled ones are still started; their start() finishes them without main, and the queue goes on.
    EXPECT_EQ(log.events(), (Events{"start blocker", "main blocker", "start async", "main after"}));
    EXPECT_TRUE(plain->isFinished());
    EXPECT_FALSE(plain->isExecuting());
    EXPECT_TRUE(async->isFinished());
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(PlatformOperationQueueTest, OperationFinishedBeforeItsTurnIsDroppedWithoutStart) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    auto ops = makeAsync({"a", "b", "c"});
    ops[1]->finishOnCancel = true;
    for (const auto& op : ops) queue.addOperation(op);
    env.runUntilIdle();

    ops[1]->cancel();  // finished at once, while "a" still holds the slot
    env.runUntilIdle();
    EXPECT_EQ(queue.operationCount(), 2u) << "a finished operation leaves the queue without waiting for its turn";

    ops[0]->finish();
    env.runUntilIdle();
    // b never starts: once a finishes, c takes the slot.
    EXPECT_EQ(log.events(), (Events{"start a", "main a", "start c", "main c"}));
    ops[2]->finish();
    env.runUntilIdle();

    // Also when a slot is free: one that is finished when it is added never starts.
    auto late = std::make_shared<AsyncOperation>("late", log);
    late->finishOnCancel = true;
    late->cancel();
    // Added already finished, late is dropped at once and logs nothing.
    queue.addOperation(late);
    env.runUntilIdle();
    EXPECT_EQ(log.events().size(), 4u);
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(PlatformOperationQueueTest, CancelAllCancelsRunningAndWaitingOperations) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    auto ops = makeAsync({"a", "b", "c"});
    ops[2]->finishOnCancel = true;
    for (const auto& op : ops) queue.addOperation(op);
    env.runUntilIdle();

    // Marks all three as cancelled. c finishes on cancel and leaves, a keeps running, and b waits
    // for the slot.
    queue.cancelAllOperations();
    env.runUntilIdle();
    for (const auto& op : ops) EXPECT_TRUE(op->isCancelled());
    EXPECT_TRUE(ops[0]->isExecuting()) << "a running operation decides itself when it ends";
    EXPECT_EQ(queue.operationCount(), 2u);

    ops[0]->finish();
    env.runUntilIdle();
    // b is started only to end it: start is logged, then the cancelled check finishes it without
    // main.
    EXPECT_EQ(log.events(), (Events{"start a", "main a", "start b"}));
    EXPECT_TRUE(ops[1]->isFinished());
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(PlatformOperationQueueTest, QueueReleasesItsReferenceWhenTheOperationFinishes) {
    OperationQueue queue;
    std::weak_ptr<AsyncOperation> weakAsync;
    std::weak_ptr<SyncOperation> weakSync;
    {
        auto async = std::make_shared<AsyncOperation>("async", log);
        auto sync = std::make_shared<SyncOperation>("sync", log);
        weakAsync = async;
        weakSync = sync;
        queue.addOperation(async);
        queue.addOperation(sync);
    }
    env.runUntilIdle();
    // The sync operation ran and finished, so the queue dropped the only reference left.
    EXPECT_TRUE(weakSync.expired());
    auto async = weakAsync.lock();
    ASSERT_TRUE(async) << "the queue keeps a running operation alive";
    async->finish();
    // With the test's own reference gone, only the queue could still keep the operation alive.
    async.reset();
    env.runUntilIdle();
    EXPECT_TRUE(weakAsync.expired());
}

TEST_F(PlatformOperationQueueTest, NotReadyOperationWaitsAndIsPassedOverUntilReady) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(1);
    auto ops = makeAsync({"late", "b"});
    // A not-ready operation is passed over even though it was added first.
    ops[0]->setReady(false);
    queue.addOperation(ops[0]);
    queue.addOperation(ops[1]);
    env.runUntilIdle();
    EXPECT_EQ(log.events(), (Events{"start b", "main b"}));

    ops[0]->setReady(true);  // the slot is still taken by "b"
    env.runUntilIdle();
    EXPECT_EQ(log.events().size(), 2u);

    ops[1]->finish();
    env.runUntilIdle();
    // late starts only once it is ready and a slot is free.
    EXPECT_EQ(log.events(), (Events{"start b", "main b", "start late", "main late"}));
    ops[0]->finish();
    env.runUntilIdle();
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST_F(PlatformOperationQueueTest, OperationsRunAndAreReleasedAfterTheQueueObjectIsGone) {
    auto ops = makeAsync({"a", "b"});
    std::weak_ptr<AsyncOperation> weakA = ops[0];
    std::weak_ptr<AsyncOperation> weakB = ops[1];
    std::atomic<int> blocks{0};
    {
        OperationQueue queue;
        queue.setMaxConcurrentOperationCount(1);
        queue.addOperation(ops[0]);
        queue.addOperation(ops[1]);
        // The queue object is destroyed with all three pending. They must still run in order, with
        // the block running once.
        queue.addOperationWithBlock([&] { ++blocks; });
    }
    env.runUntilIdle();
    ops[0]->finish();
    env.runUntilIdle();
    ops[1]->finish();
    env.runUntilIdle();
    EXPECT_EQ(log.events(), (Events{"start a", "main a", "start b", "main b"}));
    EXPECT_EQ(blocks.load(), 1);
    // The vector held the last references, so the queue has released its own.
    ops.clear();
    EXPECT_TRUE(weakA.expired());
    EXPECT_TRUE(weakB.expired());
}

TEST_F(PlatformOperationQueueTest, AnOperationJoinsOneQueueOnlyAndNullIsIgnored) {
    OperationQueue first;
    OperationQueue second;
    first.setMaxConcurrentOperationCount(0);  // holds everything back
    auto op = std::make_shared<SyncOperation>("once", log);
    first.addOperation(op);
    // Adding the same operation again, to this queue or another, and adding null are ignored,
    // leaving one operation in first.
    first.addOperation(op);
    second.addOperation(op);
    first.addOperation(std::shared_ptr<Operation>());
    env.runUntilIdle();
    EXPECT_EQ(first.operationCount(), 1u);
    EXPECT_EQ(second.operationCount(), 0u);
    EXPECT_TRUE(log.events().empty());

    // Raising the limit lets the held operation run without another add.
    first.setMaxConcurrentOperationCount(1);
    env.runUntilIdle();
    EXPECT_EQ(log.events(), (Events{"main once"}));
}

TEST_F(PlatformOperationQueueTest, ConcurrentAddsFromManyThreadsAllRunWithinTheLimit) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(2);
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    for (int t = 0; t < 4; ++t) {
        // Four background tasks add 25 operations each, racing against the queue's own starts.
        DispatchQueue::global()->async([&, t] {
            for (int i = 0; i < 25; ++i) {
                queue.addOperation(std::make_shared<SyncOperation>(std::to_string(t), log, &running, &maxRunning));
            }
        });
    }
    env.runUntilIdle();
    EXPECT_EQ(log.events().size(), 100u);
    // EXPECT_LE because overlap can reach 2 but may stay lower.
    EXPECT_LE(maxRunning.load(), 2);
    EXPECT_EQ(queue.operationCount(), 0u);
}

}  // namespace
