#include <gtest/gtest.h>

#include <optional>

#include "gateway/GatewayTestSupport.h"
#include "gateway/KSFlowScope.h"
#include "gateway/KSGatewayRequestOperation.h"
#include "platform/foundation/Clock.h"

using namespace kestrune;
using namespace kestrune::testing;
using gatewaysim::Fault;

namespace {

class GatewayCancellationTest : public GatewayFixture {
protected:
    /// Starts `request`; answers where its result will be written.
    std::shared_ptr<std::optional<std::int64_t>> start(const std::shared_ptr<KSRequest>& request) {
        auto result = std::make_shared<std::optional<std::int64_t>>();
        request->performRequestWithCompletion([result](std::int64_t r) {
            EXPECT_FALSE(result->has_value()) << "a request answers once";
            *result = r;
        });
        return result;
    }
    bool waitForHeld(int count = 1) {
        return env.runUntil([&] { return sim.heldRequestCount() == count; });
    }
};

// The gateway holds the first call; cancelling it ends the exchange at once, so the call queued behind it goes
// out without waiting for the hold (or the first call's time-out) to end.
TEST_F(GatewayCancellationTest, CancellingEndsTheExchangeInFlightAndTheNextCallGoesOutAtOnce) {
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);  // logged in
    sim.clearRequestLog();
    sim.injectFault(Fault::hang().on(kTopologyCall));
    auto held = std::make_shared<TestTopologyRequest>(connector);
    auto next = std::make_shared<TestTopologyRequest>(connector);
    auto heldResult = start(held);
    auto nextResult = start(next);
    ASSERT_TRUE(waitForHeld());
    const double cancelledAt = platform::Clock::now();
    held->cancelRequest();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return heldResult->has_value() && nextResult->has_value(); }, 30));
    EXPECT_EQ(*heldResult, KSRequestResultCancelled);
    EXPECT_EQ(*nextResult, KSRequestResultSucceeded);
    auto topology = calls(kTopologyCall);
    ASSERT_EQ(topology.size(), 2u);
    EXPECT_LT(topology[1].time - cancelledAt, 0.1) << "the next call waited for the cancelled one";
    EXPECT_TRUE(held->requestOperation()->isFinished());
}

// What a flow's end is checked against: the calls begun after a mark. A call already on its way at the mark is not
// one of them however late the gateway's thread reads it (here the mark is made to say the gateway had read
// nothing yet); a call started afterwards is.
TEST_F(GatewayCancellationTest, ACallOnItsWayAtAMarkIsNotOneBegunAfterIt) {
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);  // logged in
    sim.injectFault(Fault::hang().on(kTopologyCall));
    auto onItsWay = std::make_shared<TestTopologyRequest>(connector);
    auto onItsWayResult = start(onItsWay);
    ASSERT_TRUE(waitForHeld());
    auto mark = sim.trafficMark();
    mark.logged = 0;
    onItsWay->cancelRequest();
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
    EXPECT_EQ(*onItsWayResult, KSRequestResultCancelled);
    EXPECT_EQ(sim.requestCount(), 4u);  // the login and three calls
    EXPECT_EQ(sim.callsBegunSince(mark), std::vector<std::string>{kTopologyCall});
    EXPECT_EQ(sim.callsBegunSince(sim.trafficMark()), std::vector<std::string>{});
}

// A call that failed waits 5 s before its retry; cancelled in that wait it answers at once and sends nothing more.
// The same for a login that failed and waits to log in again.
TEST_F(GatewayCancellationTest, CancellingDuringARetryWaitAnswersAtOnceAndSendsNoRetry) {
    struct Row {
        const char* name;
        Fault fault;
        const char* call;
    };
    const std::vector<Row> rows = {
        {"failed call", Fault::httpStatus(500).on(kTopologyCall), kTopologyCall},
        {"failed login", Fault::httpStatus(500).on(kLoginCall).includingLogin(), kLoginCall},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        connector->resetContext();
        sim.clearRequestLog();
        sim.injectFault(row.fault);
        auto request = std::make_shared<TestTopologyRequest>(connector);
        auto result = start(request);
        ASSERT_TRUE(env.runUntilAdvancing([&] { return calls(row.call).size() == 1; }, 1.0));
        env.runUntilIdle();  // the failure has been seen: the retry waits on the clock
        ASSERT_FALSE(result->has_value());
        request->cancelRequest();
        env.runUntilIdle();  // no time passes
        EXPECT_EQ(*result, KSRequestResultCancelled);
        const auto sent = sim.requestCount();
        env.fastForwardBy(30);
        EXPECT_EQ(sim.requestCount(), sent) << "the retry went out after the cancel";
        sim.clearFaults();
    }
}

// A call cancelled while its login is in flight answers at once: the login goes on without it and keeps its
// context for the next call, which joins it rather than logging in beside it.
TEST_F(GatewayCancellationTest, CancellingDuringALoginAnswersAtOnceAndTheNextCallJoinsTheLogin) {
    sim.injectFault(Fault::delay(8.0).on(kLoginCall).includingLogin());
    auto first = std::make_shared<TestTopologyRequest>(connector);
    auto firstResult = start(first);
    ASSERT_TRUE(waitForHeld());  // the login
    const double cancelledAt = platform::Clock::now();
    first->cancelRequest();
    env.runUntilIdle();  // no time passes
    EXPECT_EQ(*firstResult, KSRequestResultCancelled) << "the cancelled call waited for the login";
    EXPECT_TRUE(first->requestOperation()->isFinished());

    auto next = std::make_shared<TestTopologyRequest>(connector);
    auto nextResult = start(next);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return nextResult->has_value(); }, 30));
    EXPECT_EQ(*nextResult, KSRequestResultSucceeded);
    EXPECT_LT(platform::Clock::now() - cancelledAt, 9.0) << "the next call waited for a second login";
    EXPECT_EQ(calls(kLoginCall).size(), 1u) << "a second login beside the one in flight";
    EXPECT_EQ(calls(kTopologyCall).size(), 1u) << "the cancelled call was sent after all";
}

TEST_F(GatewayCancellationTest, ARequestWithoutAConnectorAnswersFailedOtherOnce) {
    auto request = std::make_shared<TestTopologyRequest>(nullptr);
    auto result = start(request);
    env.runUntilIdle();
    EXPECT_EQ(*result, KSRequestResultFailedOther);
    EXPECT_TRUE(sim.requestLog().empty());
}

// The end of a flow cancels the flow's requests, queued or in flight, and refuses the ones made afterwards, until
// the next flow opens; the host's own queries go on.
TEST_F(GatewayCancellationTest, AFlowsRequestsEndWithTheFlow) {
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);  // logged in
    const auto flow = KSFlowScope::launch();
    sim.clearRequestLog();
    sim.injectFault(Fault::hang().on(kTopologyCall));
    auto inFlight = std::make_shared<TestTopologyRequest>(connector);
    auto queued = std::make_shared<TestTopologyRequest>(connector);
    auto hostQuery = std::make_shared<TestTopologyRequest>(connector);
    hostQuery->setHostQuery(true);
    auto inFlightResult = start(inFlight);
    auto queuedResult = start(queued);
    auto hostResult = start(hostQuery);
    ASSERT_TRUE(waitForHeld());

    flow->close();
    auto late = std::make_shared<TestTopologyRequest>(connector);
    auto lateResult = start(late);
    ASSERT_TRUE(env.runUntil([&] {
        return inFlightResult->has_value() && queuedResult->has_value() && hostResult->has_value() &&
               lateResult->has_value();
    }));
    EXPECT_EQ(*inFlightResult, KSRequestResultCancelled);
    EXPECT_EQ(*queuedResult, KSRequestResultCancelled);
    EXPECT_EQ(*lateResult, KSRequestResultCancelled);
    EXPECT_EQ(*hostResult, KSRequestResultSucceeded);
    EXPECT_EQ(calls(kTopologyCall).size(), 2u) << "the held call and the host's query only";

    const auto next = KSFlowScope::launch();
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
}

// A change the user confirmed is let finish when its flow ends: reads end at once, writes already taken in
// still go out, the flow's end waits for their answers, and once the flow is closed a new write is refused.
class TestWriteRequest : public TestTopologyRequest {
public:
    using TestTopologyRequest::TestTopologyRequest;
    bool isWrite() const override { return true; }
};

TEST_F(GatewayCancellationTest, AFlowsEndLetsItsChangesFinishFirst) {
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);  // logged in
    const auto flow = KSFlowScope::launch();
    sim.clearRequestLog();
    sim.injectFault(Fault::delay(3.0).on(kTopologyCall));
    auto write = std::make_shared<TestWriteRequest>(connector);
    auto read = std::make_shared<TestTopologyRequest>(connector);
    auto writeResult = start(write);
    auto readResult = start(read);
    ASSERT_TRUE(waitForHeld());

    flow->endReads();
    auto lateRead = std::make_shared<TestTopologyRequest>(connector);
    auto lateWrite = std::make_shared<TestWriteRequest>(connector);
    auto lateReadResult = start(lateRead);
    auto lateWriteResult = start(lateWrite);  // a screen that leaves sends what the user set just before
    bool ended = false;
    flow->performWhenRequestsEnd([&] {
        ended = true;
        flow->close();
    });
    env.runUntilIdle();
    EXPECT_EQ(*lateReadResult, KSRequestResultCancelled);
    EXPECT_FALSE(ended) << "the changes on their way have not answered yet";
    ASSERT_TRUE(env.runUntilAdvancing([&] { return ended; }, 10));
    EXPECT_EQ(*readResult, KSRequestResultCancelled) << "a read waiting its turn answers when its turn comes";
    EXPECT_EQ(*writeResult, KSRequestResultSucceeded);
    EXPECT_EQ(*lateWriteResult, KSRequestResultSucceeded);
    EXPECT_EQ(calls(kTopologyCall).size(), 2u) << "the two writes only";

    auto closedWrite = std::make_shared<TestWriteRequest>(connector);
    auto closedResult = start(closedWrite);
    env.runUntilIdle();
    EXPECT_EQ(*closedResult, KSRequestResultCancelled);
    EXPECT_EQ(calls(kTopologyCall).size(), 2u);
}

// The host launches a flow while the previous one still ends (waiting for a change to answer): the old flow's
// end neither waits for the new flow's requests nor closes them.
TEST_F(GatewayCancellationTest, AnEndingFlowLeavesTheNextFlowsRequestsAlone) {
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);  // logged in
    const auto old = KSFlowScope::launch();
    old->endReads();
    const auto next = KSFlowScope::launch();
    sim.injectFault(Fault::delay(3.0).on(kTopologyCall));
    auto read = std::make_shared<TestTopologyRequest>(connector);
    read->setFlowScope(next);  // the new flow's: with two launches running nothing may guess
    auto readResult = start(read);
    ASSERT_TRUE(waitForHeld());
    bool oldEnded = false;
    old->performWhenRequestsEnd([&] {
        oldEnded = true;
        old->close();
    });
    EXPECT_TRUE(oldEnded) << "the old flow waited for the new flow's read";
    ASSERT_TRUE(env.runUntilAdvancing([&] { return readResult->has_value(); }, 10));
    EXPECT_EQ(*readResult, KSRequestResultSucceeded);
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded) << "closed by the old";
    next->close();
}

}  // namespace
