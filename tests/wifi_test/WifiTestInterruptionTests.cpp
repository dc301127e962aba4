// The Wi-Fi test interrupted by a back swipe that is given up half way (will disappear, will appear, did appear;
// never did disappear): a test whose lookup the swipe's start cancelled runs again, one whose answer is already in
// its 3 s wait still lands, and a finished result stays. Through the UI driver and the host's script mode.
#include "wifi_test/WifiTestSupport.h"

#include "flows/wifi_test/KSWLANTestState.h"
#include "support/HostScript.h"

using namespace kestrune;

namespace {

struct WifiSwipeCase {
    const char* name;
    double topologyDelay;    // how long the gateway holds the lookup
    double swipeAfter;       // seconds after the push ended
    std::size_t lookups;     // topology reads in all
    std::vector<std::string> analytics;
};

std::ostream& operator<<(std::ostream& out, const WifiSwipeCase& c) { return out << c.name; }

const WifiSwipeCase kWifiSwipeCases[] = {
    // The swipe cancels the held lookup: the test runs again and ends with a result.
    {"WhileTheLookupIsHeld", 3.0, 0.6, 2, {"state WLANTest/Testing", "state WLANTest/ConnectionGood"}},
    // The answer is in its 3 s wait: nothing to run again, the outcome lands.
    {"WhileTheAnswerWaits", 0.0, 1.0, 1, {"state WLANTest/Testing", "state WLANTest/ConnectionGood"}},
    // A finished result stays as it is: no new test.
    {"AfterTheResult", 0.0, 4.0, 1, {"state WLANTest/Testing", "state WLANTest/ConnectionGood"}},
};

class WifiTestSwipeCancelTest : public wifitest::WifiTestFixture, public ::testing::WithParamInterface<WifiSwipeCase> {};

TEST_P(WifiTestSwipeCancelTest, EndsWithAResultAndRepeatLive) {
    const auto& c = GetParam();
    start(wifitest::home(wifitest::homeDocument(wifitest::phoneOn("HGW", "wifi", -70))));
    if (c.topologyDelay > 0) sim.injectFault(gatewaysim::Fault::delay(c.topologyDelay).on("Devices.Device.HGW:topology"));
    client->launchWLANTestFlowWithNavigationController(nav, [this] { ++completions; });
    if (c.topologyDelay > 0) {
        ASSERT_TRUE(env.runUntil([&] { return sim.heldRequestCount() == 1; }));
    }
    env.fastForwardBy(platform::kNavigationTransitionDuration);  // the push ends
    env.fastForwardBy(c.swipeAfter);
    const auto before = state();

    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    env.fastForwardBy(platform::kNavigationTransitionDuration);
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(mainScreen());
    if (before != KSWLANTestStateTesting) {
        EXPECT_EQ(state(), before) << "the result stays";
    }

    env.fastForwardBy(40.0);
    EXPECT_EQ(state(), KSWLANTestStateConnectionGood) << stringFromKSWLANTestState(state()).value_or("?");
    auto cell = controlCell();
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->performTestButton()->isEnabled());
    EXPECT_EQ(cell->performTestButton()->currentTitle(), "Repeat");
    EXPECT_TRUE(cell->activityImageView()->isHidden());
    EXPECT_EQ(chainNames(), (std::vector<std::string>{"Harbex", "My phone"}));
    EXPECT_EQ(topologyCalls(), c.lookups);
    EXPECT_EQ(recorder->events, c.analytics);
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(Moments, WifiTestSwipeCancelTest, ::testing::ValuesIn(kWifiSwipeCases),
                         [](const ::testing::TestParamInfo<WifiSwipeCase>& info) { return std::string(info.param.name); });

// The host's script: the topology answer delayed a few seconds, the swipe given up a second into the test.
TEST(WifiTestHostSwipeCancelTest, ScriptShowsAResultAfterASwipeGivenUpWhileTesting) {
    const std::string transcript = kestrune::testing::runHostScriptAgainstOwnGateway(
        "typical-home", {"--model", "1", "--firmware", "R4.2.1"},
        "tap Wi-Fi test\nwait 1\nswipe cancel\nwait 40\nscreen\nquit\n", [](gatewaysim::GatewaySimulator& sim) {
            sim.injectFault(gatewaysim::Fault::delay(4.0).on("Devices.Device.HGW:topology"));
        });
    const auto lastScreen = transcript.rfind("> screen");
    ASSERT_NE(lastScreen, std::string::npos) << transcript;
    const std::string shown = transcript.substr(lastScreen);
    EXPECT_NE(shown.find("== Wi-Fi test =="), std::string::npos) << transcript;
    EXPECT_NE(shown.find("Your connection is excellent."), std::string::npos) << transcript;
    EXPECT_NE(shown.find("( Repeat )"), std::string::npos) << transcript;
    EXPECT_EQ(shown.find("Testing"), std::string::npos) << transcript;
    // The flow goes on until the quit ends it.
    EXPECT_GT(transcript.find("Wi-Fi test ended"), transcript.rfind("> quit")) << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
