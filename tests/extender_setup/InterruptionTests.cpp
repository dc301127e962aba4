// The extender setup landing interrupted as a phone user interrupts it: a back swipe that begins and is
// abandoned, through the UI driver and through the terminal host's script mode.
#include <string>

#include "ExtenderTestSupport.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "gatewaysim/Fault.h"
#include "support/HostScript.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using namespace extender;

namespace {

constexpr double kPush = platform::kNavigationTransitionDuration;
constexpr const char* kTopologyCall = "Devices.Device.HGW:topology";

const Lines kTypicalHomeRows = {
    "Meshel living room | Connected to Harbex | wlanStrengthLevel3",
    "Meshel office | Connected to Harbex | ethernetBackhaul",
};

// A back swipe begins (the landing hears viewWillDisappear and stops its work), then the finger goes back: the
// landing appears again without having disappeared. It must end up working: the list, not the loader for good.
struct AbandonedSwipeCase {
    const char* name;
    double gatewayDelay;  // the topology answer's delay; 0: at once
    double swipeAt;       // seconds after the launch
};
void PrintTo(const AbandonedSwipeCase& c, std::ostream* os) { *os << c.name; }

class LandingAbandonedSwipeTest : public ExtenderFixture, public ::testing::WithParamInterface<AbandonedSwipeCase> {};

TEST_P(LandingAbandonedSwipeTest, TheLandingAsksAgainAndShowsTheList) {
    const auto& c = GetParam();
    if (c.gatewayDelay > 0) sim.injectFault(gatewaysim::Fault::delay(c.gatewayDelay).on(kTopologyCall));
    launch();
    env.fastForwardBy(c.swipeAt);
    ASSERT_TRUE(childIs<KSActivityViewController>());
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    env.fastForwardBy(kPush);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(landing()->observesBecameActive());
    ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>(c.gatewayDelay + 30)) << screen();
    env.fastForwardBy(kPush);
    EXPECT_EQ(rows(), kTypicalHomeRows);
    // The landing is whole again: Back still ends the flow.
    ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
    env.fastForwardBy(1.0);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    WhileLoading, LandingAbandonedSwipeTest,
    ::testing::Values(AbandonedSwipeCase{"WhileTheRequestWaits", 0, 0.4},
                      AbandonedSwipeCase{"WhileTheRequestRuns", 3.0, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The list stops polling when a swipe begins and polls again when the swipe is abandoned: a change at the gateway
// still reaches the rows within one period.
TEST_F(ExtenderFixture, AnAbandonedSwipeOnTheListKeepsItRefreshing) {
    launch();
    ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>());
    env.fastForwardBy(kPush);
    auto shown = list();
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    env.fastForwardBy(kPush);
    const auto calls = topologyCalls();
    setNodeActive("3C:58:5D:10:20:01", false);  // the living room's extender goes offline
    ASSERT_TRUE(env.runUntilAdvancing([&] { return topologyCalls() > calls; }, 5.5));
    env.runUntilIdle();
    EXPECT_EQ(list(), shown);
    EXPECT_EQ(rows(), Lines({"Meshel living room | Offline | exclamationOrange",
                             "Meshel office | Connected to Harbex | ethernetBackhaul"}));
    EXPECT_EQ(completions, 0);
}

// The same through the terminal host in script mode: the abandoned swipe on the loading landing leaves a
// landing that shows the paired extenders. (On the firmware R4.2.1 the home screen's button refuses the extender
// setup, not supported there: the walk starts it with the host's launch call, made whatever the support answer.)
TEST(LandingInterruptionHostTest, AnAbandonedSwipeOnTheLoadingLandingEndsOnTheList) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "R4.2.1"},
        "launch extender-setup\nwait 0.4\nswipe cancel\nwait 60\nscreen\ntap Back\nwait 1\nquit\n");
    const auto last = transcript.rfind("> screen");
    ASSERT_NE(last, std::string::npos) << transcript;
    const std::string shown = transcript.substr(last, transcript.find("> tap Back", last) - last);
    EXPECT_NE(shown.find("Meshel living room"), std::string::npos) << transcript;
    EXPECT_NE(shown.find("( Add a Meshel )"), std::string::npos) << transcript;
    EXPECT_EQ(shown.find("image: loader"), std::string::npos) << transcript;
    EXPECT_NE(transcript.rfind("== Kestrune host =="), std::string::npos);
    EXPECT_GT(transcript.rfind("== Kestrune host =="), last) << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
