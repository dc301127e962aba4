/*
 * Checks a topology observer against the simulated gateway on the mock clock. The fixture wires
 * one observer to a recording delegate whose optional before and after calls are answered.
 * TearDown stops that observer and drains the queue before the base fixture goes. Tests move time
 * with fastForwardBy, wait on delegate events through waitFor, and read the gateway's request log
 * to count topology calls and measure the gaps between them. They cover steady polling, a skipped
 * first call, stopping on error, optional callbacks, a one-shot request, interrupted cycles, and
 * what a pending timer keeps alive.
 */
#include <gtest/gtest.h>

#include "gateway/GatewayTestSupport.h"
#include "services/KSTopologyObserver.h"

using namespace kestrune;
using namespace kestrune::testing;
using gatewaysim::Fault;

namespace {

/// Records every report with the mock time it arrived at.
struct RecordingDelegate : KSTopologyObserverProtocol {
    // optionalCalls is fixed at construction; it decides whether the observer is told the optional
    // will/did callbacks exist, so one class serves as both a full and a minimal delegate.
    explicit RecordingDelegate(bool optionalCalls) : optionalCalls(optionalCalls) {}
    void topologyObserverDidUpdateWithTopologyOverview(const std::shared_ptr<KSTopologyOverview>& overview) override {
        events.push_back("update");
        overviews.push_back(overview);
    }
    void topologyObserverDidReceiveError(KSUILayerError error) override {
        events.push_back("error");
        errors.push_back(error);
    }
    // The observer is expected to ask these responds methods before making an optional call; with
    // optionalCalls false only "update" or "error" should ever reach events.
    bool respondsToTopologyObserverWillPerformTopologyRequest() const override { return optionalCalls; }
    void topologyObserverWillPerformTopologyRequest() override { events.push_back("will"); }
    bool respondsToTopologyObserverDidPerformTopologyRequest() const override { return optionalCalls; }
    void topologyObserverDidPerformTopologyRequest() override { events.push_back("did"); }

    // Counts exact matches in the whole log, so repeated events add up; waitFor compares this
    // total against a threshold rather than looking for a new entry.
    std::size_t count(const std::string& what) const { return std::count(events.begin(), events.end(), what); }

    const bool optionalCalls;
    // Every report in arrival order, e.g. "will", "update", "did" for one successful cycle, so
    // tests can check ordering across cycles.
    std::vector<std::string> events;
    std::vector<std::shared_ptr<KSTopologyOverview>> overviews;
    std::vector<KSUILayerError> errors;
};

class ServiceTopologyObserverTest : public GatewayFixture {
protected:
    void SetUp() override {
        GatewayFixture::SetUp();
        observer = std::make_shared<KSTopologyObserver>(connector);
        observer->setName("test observer");
        observer->setDelegate(delegate);
    }
    // Stops polling and runs queued work to idle before the base teardown, so a cycle still in
    // flight finishes while the connector and simulator exist.
    void TearDown() override {
        observer->stop();
        env.runUntilIdle();
        GatewayFixture::TearDown();
    }
    // Advances the mock clock for up to 60 seconds until the delegate has seen the event at least
    // times times; returns false on timeout, so callers wrap it in ASSERT_TRUE.
    bool waitFor(const std::string& event, std::size_t times = 1) {
        return env.runUntilAdvancing([&] { return delegate->count(event) >= times; }, 60.0);
    }
    // Mock timestamps of each topology call in request-log order; differences between neighbours
    // give the polling interval.
    std::vector<double> callTimes() const {
        std::vector<double> times;
        for (const auto& r : calls(kTopologyCall)) times.push_back(r.time);
        return times;
    }

    // Default delegate answers the optional calls, so will/did appear in events unless a test
    // swaps in a quiet one.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(true);
    std::shared_ptr<KSTopologyObserver> observer;
};

// Starting sends the first call at once; each later call comes 5 seconds after the previous one,
// and stop ends the cycle.
TEST_F(ServiceTopologyObserverTest, PollsEveryFiveSecondsAfterEachSuccess) {
    EXPECT_EQ(observer->state(), KSTopologyObserverStateIdle);
    EXPECT_DOUBLE_EQ(observer->refreshInterval(), 5.0);
    observer->startReceivingUpdates();
    EXPECT_EQ(observer->state(), KSTopologyObserverStateRunning);
    ASSERT_TRUE(waitFor("update"));
    // Armed before the delegate heard of the answer.
    EXPECT_TRUE(observer->refreshTimer() && observer->refreshTimer()->isValid());
    ASSERT_TRUE(observer->topologyOverview());
    EXPECT_EQ(observer->topologyOverview(), delegate->overviews.back());
    EXPECT_EQ(observer->topologyOverview()->pairedMeshels().size(), 2u);

    // At 4.9 seconds only the first call has gone out; the next 0.1 seconds reaches the 5.0-second
    // mark, which fires the armed timer and gives the second call.
    env.fastForwardBy(4.9);
    EXPECT_EQ(callTimes().size(), 1u);
    env.fastForwardBy(0.1);
    ASSERT_TRUE(waitFor("update", 2));
    env.fastForwardBy(5.0);
    ASSERT_TRUE(waitFor("update", 3));
    const auto times = callTimes();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1] - times[0], 5.0, 1e-6);
    EXPECT_NEAR(times[2] - times[1], 5.0, 1e-6);
    // Three cycles, each reporting "update" between its optional "will" and "did".
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will", "update", "did", "will", "update", "did", "will",
                                                          "update", "did"}));

    // stop returns to Idle and disarms the timer: 20 more seconds bring no fourth call.
    observer->stop();
    EXPECT_EQ(observer->state(), KSTopologyObserverStateIdle);
    env.fastForwardBy(20.0);
    EXPECT_EQ(callTimes().size(), 3u);
}

// With the first request skipped nothing happens for 4.9 seconds, not even "will"; the first call
// goes out when the 5-second interval ends.
TEST_F(ServiceTopologyObserverTest, SkippingTheFirstRequestWaitsOneInterval) {
    observer->startReceivingUpdatesBySkippingInitialRequest(true);
    env.runUntilIdle();
    env.fastForwardBy(4.9);
    EXPECT_TRUE(calls(kTopologyCall).empty());
    EXPECT_TRUE(delegate->events.empty());
    env.fastForwardBy(0.1);
    ASSERT_TRUE(waitFor("update"));
    EXPECT_EQ(calls(kTopologyCall).size(), 1u);
}

// noStatus(1) spoils one answer so it cannot be parsed; the observer turns Failed, keeps no
// overview and arms no timer, and 30 seconds later has still made only that one call.
TEST_F(ServiceTopologyObserverTest, AnErrorStopsPollingUntilStartedAgain) {
    sim.injectFault(Fault::noStatus(1).on(kTopologyCall));
    observer->startReceivingUpdates();
    ASSERT_TRUE(waitFor("error"));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will", "error", "did"}));
    EXPECT_EQ(observer->state(), KSTopologyObserverStateFailed);
    EXPECT_EQ(observer->error(), uiLayerErrorFromRequestResult(KSRequestResultFailedParseResponse));
    EXPECT_EQ(observer->topologyOverview(), nullptr);
    EXPECT_EQ(observer->refreshTimer(), nullptr);

    env.fastForwardBy(30.0);
    EXPECT_EQ(calls(kTopologyCall).size(), 1u);
    EXPECT_EQ(delegate->count("error"), 1u);
    observer->stop();
    EXPECT_EQ(observer->state(), KSTopologyObserverStateFailed);  // stop leaves a failed observer failed

    // Starting again clears the stored error back to Unknown and runs a fresh cycle that succeeds,
    // since the fault covered one call only.
    observer->startReceivingUpdates();
    EXPECT_EQ(observer->state(), KSTopologyObserverStateRunning);
    EXPECT_EQ(observer->error(), KSUILayerErrorUnknown);
    ASSERT_TRUE(waitFor("update"));
}

// A delegate that denies the optional calls hears only the update.
TEST_F(ServiceTopologyObserverTest, OptionalCallsOnlyWhenImplemented) {
    auto quiet = std::make_shared<RecordingDelegate>(false);
    observer->setDelegate(quiet);
    observer->requestTopologyOnce();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return quiet->count("update") == 1; }, 60.0));
    EXPECT_EQ(quiet->events, (std::vector<std::string>{"update"}));
}

// requestTopologyOnce sets requestTopologyOnlyOnce at once; after its single report no timer is
// armed, yet the state stays Running.
TEST_F(ServiceTopologyObserverTest, OnceReportsOneOverviewAndArmsNoTimer) {
    observer->requestTopologyOnce();
    EXPECT_TRUE(observer->requestTopologyOnlyOnce());
    ASSERT_TRUE(waitFor("update"));
    EXPECT_EQ(observer->refreshTimer(), nullptr);
    env.fastForwardBy(30.0);
    EXPECT_EQ(calls(kTopologyCall).size(), 1u);
    EXPECT_EQ(delegate->count("update"), 1u);
    EXPECT_EQ(observer->state(), KSTopologyObserverStateRunning);
}

// Each case holds the first call for 3 seconds, interrupts while the gateway holds it, then lets
// the answer arrive: after stop no update and Idle, after starting again one update; neither case
// reports an error.
TEST_F(ServiceTopologyObserverTest, ACancelledAnswerIsNeverDelivered) {
    struct Case {
        const char* name;
        std::function<void(KSTopologyObserver&)> interrupt;
        std::size_t updates;  // after the interruption
        KSTopologyObserverState state;
    };
    const Case cases[] = {
        {"stop", [](KSTopologyObserver& o) { o.stop(); }, 0, KSTopologyObserverStateIdle},
        {"start again", [](KSTopologyObserver& o) { o.startReceivingUpdates(); }, 1, KSTopologyObserverStateRunning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto recorder = std::make_shared<RecordingDelegate>(true);
        // A fresh observer and delegate per case keep the fixture's observer out of it and give
        // each case clean counts.
        auto o = std::make_shared<KSTopologyObserver>(connector);
        o->setDelegate(recorder);
        sim.injectFault(Fault::delay(3.0).on(kTopologyCall));
        o->startReceivingUpdates();
        // Wait until the gateway is holding the observer's call, so the interruption lands while
        // the answer is still pending.
        ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 10.0));
        c.interrupt(*o);
        env.fastForwardBy(3.0);
        env.runUntilIdle();
        EXPECT_EQ(recorder->count("update"), c.updates);
        EXPECT_EQ(recorder->count("error"), 0u);
        EXPECT_EQ(o->state(), c.state);
        // Stop and drain so the next case starts with no held call or armed timer.
        o->stop();
        env.runUntilIdle();
    }
}

// Replacing the fixture's observer drops the owner's only reference without calling stop; the weak
// pointer shows the armed timer still keeps the old observer alive.
TEST_F(ServiceTopologyObserverTest, APendingTimerKeepsTheObserverAliveUntilItFires) {
    observer->startReceivingUpdates();
    ASSERT_TRUE(waitFor("update"));
    std::weak_ptr<KSTopologyObserver> weak = observer;
    observer = std::make_shared<KSTopologyObserver>(connector);  // the owner lets go without stopping
    ASSERT_FALSE(weak.expired());                               // the pending timer holds it
    env.fastForwardBy(5.0);
    env.runUntilIdle();
    // The cycle the timer started holds the observer only weakly: the observer goes, its cycle is cancelled.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(delegate->count("update"), 1u);
    // The replacement observer's description names the class and is followed by a hex address
    // beginning "0x".
    EXPECT_NE(observer->description().find("KSTopologyObserver : 0x"), std::string::npos);
}

}  // namespace
