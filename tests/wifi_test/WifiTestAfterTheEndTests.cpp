// Nothing of the Wi-Fi test reaches the gateway, or the host's listener, after the host is told the test ended:
// ended at once, while the lookup runs, while its answer waits its 3 s, and after the result, by Back, a
// completed swipe and the host's cancel, with the gateway answering, failing and slow.
#include <tuple>

#include "wifi_test/WifiTestSupport.h"

#include "support/HostScript.h"
#include "flows/wifi_test/KSWLANTestState.h"

using namespace kestrune;

namespace {

enum class WifiEndGateway { Answering, Failing, Slow };

std::ostream& operator<<(std::ostream& out, WifiEndGateway g) {
    switch (g) {
        case WifiEndGateway::Answering: return out << "Answering";
        case WifiEndGateway::Failing: return out << "Failing";
        case WifiEndGateway::Slow: return out << "Slow";
    }
    return out;
}

void turnGateway(gatewaysim::GatewaySimulator& sim, WifiEndGateway gateway) {
    if (gateway == WifiEndGateway::Failing) sim.injectFault(gatewaysim::Fault::httpStatus(500, 1000));
    if (gateway == WifiEndGateway::Slow) sim.injectFault(gatewaysim::Fault::delay(4.0, 1000));
}

struct WifiEndCase {
    const char* name;
    double waitBeforeTheEnd;  // after the push (none: the end comes with the push still running)
    const char* end;          // "back", "swipe", "cancel", or a swipe completed or given up then "cancel" at once
};

std::ostream& operator<<(std::ostream& out, const WifiEndCase& c) { return out << c.name; }

const WifiEndCase kWifiEndCases[] = {
    {"CancelAtOnce", -1, "cancel"},
    {"BackWhileTesting", 0.0, "back"},
    {"SwipeBackWhileTesting", 0.0, "swipe"},
    {"CancelWhileTheAnswerWaits", 1.0, "cancel"},
    {"BackWhileTheAnswerWaits", 1.0, "back"},
    {"CancelAfterTheResult", 8.0, "cancel"},
    {"CancelDuringACompletedSwipeWhileTesting", 0.0, "swipe+cancel"},
    {"CancelDuringASwipeGivenUpWhileTesting", 0.0, "swipe cancel+cancel"},
};

class WifiTestAfterTheEndTest : public wifitest::WifiTestFixture,
                                public ::testing::WithParamInterface<std::tuple<WifiEndCase, WifiEndGateway>> {};

TEST_P(WifiTestAfterTheEndTest, NothingReachesTheGatewayOrTheHostAfterTheEnd) {
    const auto& [c, gateway] = GetParam();
    start(wifitest::home(wifitest::homeDocument(wifitest::phoneOn("HGW", "wifi", -70))));
    turnGateway(sim, gateway);
    gatewaysim::GatewaySimulator::TrafficMark atEnd;
    std::size_t analyticsAtEnd = 0;
    client->launchWLANTestFlowWithNavigationController(nav, [&] {
        ++completions;
        atEnd = sim.trafficMark();
        analyticsAtEnd = recorder->events.size();
    });
    if (c.waitBeforeTheEnd >= 0) {
        env.runUntilIdle();
        env.fastForwardBy(platform::kNavigationTransitionDuration + c.waitBeforeTheEnd);
    }
    const std::string end = c.end;
    if (end == "cancel") {
        client->cancelWLANTestFlow();
    } else if (end == "back") {
        ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
    } else if (end == "swipe+cancel" || end == "swipe cancel+cancel") {
        ASSERT_TRUE(ui.swipeBack(end == "swipe+cancel")) << ui.lastFailure();
        client->cancelWLANTestFlow();
    } else {
        ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
    }
    env.runUntilIdle();
    env.fastForwardBy(1.0);
    ASSERT_EQ(completions, 1) << "the host was not told";
    env.fastForwardBy(30.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sim.callsBegunSince(atEnd), std::vector<std::string>{});
    EXPECT_EQ(std::vector<std::string>(recorder->events.begin() + static_cast<std::ptrdiff_t>(analyticsAtEnd),
                                       recorder->events.end()),
              std::vector<std::string>{});
    EXPECT_EQ(nav->viewControllers(), platform::NavigationController::Stack{hostHome});
    EXPECT_FALSE(client->rootCoordinator(KSClientFlow::WLANTest));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WifiTestAfterTheEndTest,
    ::testing::Combine(::testing::ValuesIn(kWifiEndCases),
                       ::testing::Values(WifiEndGateway::Answering, WifiEndGateway::Failing, WifiEndGateway::Slow)),
    [](const ::testing::TestParamInfo<std::tuple<WifiEndCase, WifiEndGateway>>& info) {
        std::ostringstream name;
        name << std::get<0>(info.param) << std::get<1>(info.param);
        return name.str();
    });

// The host's script: the test cancelled at once, on a gateway answering, failing and slow.
class WifiTestHostAfterTheEndTest : public ::testing::TestWithParam<WifiEndGateway> {};

TEST_P(WifiTestHostAfterTheEndTest, ScriptSendsNothingAfterTheEnd) {
    const auto gateway = GetParam();
    const auto run = kestrune::testing::runHostScriptUntilTheEnd(
        "typical-home", {"--model", "1", "--firmware", "R4.2.1"}, "tap Wi-Fi test\ncancel\nwait 15\nquit\n",
        "[host] Wi-Fi test ended", [&](gatewaysim::GatewaySimulator& sim) { turnGateway(sim, gateway); });
    EXPECT_EQ(run.ends, 1) << run.transcript;
    EXPECT_EQ(run.callsAfterTheEnd, std::vector<std::string>{});
    const auto end = run.transcript.find("[host] Wi-Fi test ended");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(run.transcript.find("[analytics]", end), std::string::npos) << run.transcript.substr(end);
}

INSTANTIATE_TEST_SUITE_P(Gateways, WifiTestHostAfterTheEndTest,
                         ::testing::Values(WifiEndGateway::Answering, WifiEndGateway::Failing, WifiEndGateway::Slow),
                         [](const ::testing::TestParamInfo<WifiEndGateway>& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

}  // namespace
