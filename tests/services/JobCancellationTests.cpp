#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "gateway/GatewayTestSupport.h"
#include "platform/foundation/Clock.h"
#include "services/KSHandsetsDiscoverer.h"
#include "services/KSTopologyDiscoverer.h"
#include "services/KSTopologyNodeRequester.h"
#include "services/KSWANStatusRequester.h"

using namespace kestrune;
using namespace kestrune::testing;
using gatewaysim::Fault;

namespace {

// A service job whose call the gateway holds is cancelled: its request is cancelled with it, so the call
// queued behind it goes out at once, and the job's handlers never run.
struct JobCase {
    const char* name;
    const char* heldCall;
    /// Starts the job; answers the service (kept for the test) and the job's token.
    std::function<std::pair<std::shared_ptr<void>, std::shared_ptr<KSCancelableOperationProtocol>>(
        const std::shared_ptr<KSGatewayConnector>&, int* handlerCalls)>
        start;
};

void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class ServiceJobCancellationTest : public GatewayFixture, public ::testing::WithParamInterface<JobCase> {};

TEST_P(ServiceJobCancellationTest, CancellingTheJobEndsItsCallAtOnce) {
    ASSERT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);  // logged in
    sim.clearRequestLog();
    sim.injectFault(Fault::hang().on(GetParam().heldCall));
    int handlerCalls = 0;
    auto [service, token] = GetParam().start(connector, &handlerCalls);
    ASSERT_TRUE(env.runUntil([&] { return sim.heldRequestCount() == 1; }));
    auto next = std::make_shared<TestTopologyRequest>(connector);
    std::optional<std::int64_t> nextResult;
    next->performRequestWithCompletion([&](std::int64_t r) { nextResult = r; });
    const double cancelledAt = platform::Clock::now();
    token->cancel();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return nextResult.has_value(); }, 30));
    EXPECT_EQ(nextResult, KSRequestResultSucceeded);
    const auto topology = calls(kTopologyCall);
    ASSERT_FALSE(topology.empty());
    EXPECT_LT(topology.back().time - cancelledAt, 0.1) << "the next call waited for the cancelled job's call";
    env.fastForwardBy(30);
    EXPECT_EQ(handlerCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfJob, ServiceJobCancellationTest,
    ::testing::Values(
        JobCase{"TopologyDiscovery", kTopologyCall,
                [](const auto& connector, int* calls) {
                    auto discoverer = std::make_shared<KSTopologyDiscoverer>(connector);
                    return std::make_pair(std::shared_ptr<void>(discoverer), discoverer->discoverNodesWithSuccessHandler([calls](const auto&) { ++*calls; },
                                                                       [calls](KSUILayerError) { ++*calls; }));
                }},
        JobCase{"NodeLookup", kTopologyCall,
                [](const auto& connector, int* calls) {
                    auto requester = std::make_shared<KSTopologyNodeRequester>(connector);
                    return std::make_pair(std::shared_ptr<void>(requester), requester->requestNodeWithKey(
                        std::string("HGW"), KSTopologyNodeKeyTypeNodeKey, [calls](const auto&, auto) { ++*calls; },
                        [calls](KSUILayerError) { ++*calls; }));
                }},
        JobCase{"OneCallService", "NMC:getWANStatus",
                [](const auto& connector, int* calls) {
                    auto requester = std::make_shared<KSWANStatusRequester>(connector);
                    return std::make_pair(std::shared_ptr<void>(requester), requester->requestStatusWithSuccessHandler([calls](const auto&) { ++*calls; },
                                                                      [calls](KSUILayerError) { ++*calls; }));
                }},
        JobCase{"ChainOfCalls", "DECT:getBaseState",
                [](const auto& connector, int* calls) {
                    auto discoverer = std::make_shared<KSHandsetsDiscoverer>(connector);
                    return std::make_pair(std::shared_ptr<void>(discoverer), discoverer->discoverHandsetsWithSuccessHandler([calls](const auto&) { ++*calls; },
                                                                          [calls](KSUILayerError) { ++*calls; }));
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
