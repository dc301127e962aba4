#include <gtest/gtest.h>

#include <memory>

#include "gateway/KSCancelToken.h"

using namespace kestrune;

namespace {

// A service job as the flows see it: only its cancel.
class CountingJob : public KSCancelableOperationProtocol {
public:
    void cancel() override { ++cancels; }
    bool isCancelled() const override { return cancels > 0; }
    int cancels = 0;
};

TEST(CancelTokenTest, CancellingTheTokenCancelsTheJobItTracksOnce) {
    KSCancelToken token;
    auto first = std::make_shared<CountingJob>();
    auto second = std::make_shared<CountingJob>();
    token.track(first);
    token.track(second);  // the work moved on to its next job
    EXPECT_FALSE(token.isCancelled());
    EXPECT_EQ(token.job(), second);

    token.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(first->cancels, 0);
    EXPECT_EQ(second->cancels, 1);
    EXPECT_FALSE(token.job());
    token.cancel();
    EXPECT_EQ(second->cancels, 1);
}

// A job started by work that was cancelled meanwhile must not run on unwanted.
TEST(CancelTokenTest, AJobTrackedAfterTheCancelIsCancelledAtOnce) {
    KSCancelToken token;
    token.cancel();
    auto job = std::make_shared<CountingJob>();
    token.track(job);
    EXPECT_EQ(job->cancels, 1);
    EXPECT_TRUE(token.isCancelled());
}

TEST(CancelTokenTest, TheJobIsHeldWeaklyAndAnUntrackedJobRunsOn) {
    KSCancelToken token;
    auto job = std::make_shared<CountingJob>();
    std::weak_ptr<CountingJob> weakJob = job;
    token.track(job);
    job.reset();
    EXPECT_FALSE(weakJob.lock());  // a finished job released by its queue is not kept for the token
    EXPECT_FALSE(token.job());

    auto next = std::make_shared<CountingJob>();
    token.track(next);
    token.untrack();
    token.cancel();
    EXPECT_EQ(next->cancels, 0);
    EXPECT_TRUE(token.isCancelled());
}

}  // namespace
