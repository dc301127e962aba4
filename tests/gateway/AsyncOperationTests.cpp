#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "gateway/GatewayTestSupport.h"
#include "gateway/KSAsyncOperation.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/TaskEnvironment.h"

using namespace kestrune;

namespace {

class CountingOperation : public KSAsyncOperation {
public:
    CountingOperation() : KSAsyncOperation("CountingOperation") { setReady(true); }
    void main() override { ++mainRuns; }
    std::atomic<int> mainRuns{0};
};

class GatewayAsyncOperationTest : public ::testing::Test {
protected:
    platform::TaskEnvironment env;
    platform::OperationQueue queue;
    void SetUp() override { queue.setMaxConcurrentOperationCount(1); }
    void TearDown() override { KSLogger::sharedInstance()->setClientLogger(nullptr); }
    /// How many lines the host heard that contain `text`.
    static std::size_t count(const std::vector<std::string>& lines, const std::string& text) {
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

TEST_F(GatewayAsyncOperationTest, StaysExecutingUntilFinishAndFreesTheQueue) {
    auto first = std::make_shared<CountingOperation>();
    auto second = std::make_shared<CountingOperation>();
    queue.addOperation(first);
    queue.addOperation(second);
    env.runUntilIdle();
    EXPECT_EQ(first->mainRuns, 1);
    EXPECT_TRUE(first->isExecuting());
    EXPECT_FALSE(first->isReady());
    EXPECT_EQ(second->mainRuns, 0);  // the slot is still taken
    first->finish();
    env.runUntilIdle();
    EXPECT_TRUE(first->isFinished());
    EXPECT_FALSE(first->isExecuting());
    EXPECT_EQ(second->mainRuns, 1);
    auto logger = std::make_shared<kestrune::testing::RecordingLogger>();
    KSLogger::sharedInstance()->setClientLogger(logger);
    second->finish();
    second->finish();  // a second finish changes nothing but logs its line again
    EXPECT_TRUE(second->isFinished());
    const auto lines = logger->snapshot();
    EXPECT_EQ(count(lines, "CountingOperation: operation finished"), 2u);
    EXPECT_EQ(count(lines, "CountingOperation: operation is finished: YES"), 1u);
    EXPECT_EQ(count(lines, "CountingOperation: operation is executing: NO"), 1u);
}

TEST_F(GatewayAsyncOperationTest, CancelledQueuedOperationWithFinishOnCancelIsDroppedWithoutMain) {
    auto blocker = std::make_shared<CountingOperation>();
    auto cancelled = std::make_shared<CountingOperation>();
    auto next = std::make_shared<CountingOperation>();
    cancelled->setFinishOnCancel(true);
    queue.addOperation(blocker);
    queue.addOperation(cancelled);
    queue.addOperation(next);
    env.runUntilIdle();
    cancelled->cancel();
    EXPECT_TRUE(cancelled->isFinished());
    blocker->finish();
    env.runUntilIdle();
    EXPECT_EQ(cancelled->mainRuns, 0);
    EXPECT_EQ(next->mainRuns, 1);
    next->finish();
    env.runUntilIdle();
}

TEST_F(GatewayAsyncOperationTest, CancelWithoutFinishOnCancelKeepsItExecuting) {
    auto op = std::make_shared<CountingOperation>();
    queue.addOperation(op);
    env.runUntilIdle();
    op->cancel();
    EXPECT_TRUE(op->isCancelled());
    EXPECT_TRUE(op->isExecuting());
    op->finish();
    env.runUntilIdle();
    EXPECT_TRUE(op->isFinished());
}

TEST_F(GatewayAsyncOperationTest, CancelledBeforeStartWithoutFinishOnCancelFinishesWhenStarted) {
    auto op = std::make_shared<CountingOperation>();
    op->cancel();
    queue.addOperation(op);
    env.runUntilIdle();
    EXPECT_EQ(op->mainRuns, 0);
    EXPECT_TRUE(op->isFinished());
}

TEST_F(GatewayAsyncOperationTest, TheQueueLetsGoOfAFinishedOperation) {
    std::weak_ptr<CountingOperation> weak;
    {
        auto op = std::make_shared<CountingOperation>();
        weak = op;
        queue.addOperation(op);
    }
    env.runUntilIdle();
    ASSERT_FALSE(weak.expired());
    weak.lock()->finish();
    env.runUntilIdle();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
