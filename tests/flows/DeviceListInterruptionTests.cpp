// The device list interrupted by a back swipe that is given up half way (the screen gets will-disappear, then
// will-appear and did-appear, never did-disappear): whatever work its start stopped runs again, through the UI
// driver and through the terminal host's script mode.
#include <algorithm>

#include "DeviceListTestSupport.h"
#include "support/HostScript.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using gatewaysim::Fault;

namespace {

constexpr const char* kTopologyCall = "Devices.Device.HGW:topology";
constexpr const char* kHandsetsCall = "VoiceService/VoiceApplication:listHandsets";

class DeviceListSwipeCancelTest : public devicelist::DeviceListFixture {
public:
    std::size_t callsTo(const std::string& name) const {
        const auto log = sim.requestLog();
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [&](const auto& r) { return r.callName == name; }));
    }
    /// A back swipe that starts and is given up; the screen slides back into place.
    void swipeAndGiveUp() {
        ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
        env.fastForwardBy(platform::kNavigationTransitionDuration);
    }
    bool listShowsTheHome() const {
        const auto lines = listLines();
        return std::find(lines.begin(), lines.end(), "Kitchen speaker") != lines.end() &&
               std::find(lines.begin(), lines.end(), "# Connected by cable") != lines.end();
    }
};

// The landing's discovery chain, interrupted at each point: still in its first 0.5 s, or with one of its
// requests held by the gateway. Each time the list comes, with the grouping item live, and the flow goes on.
struct LandingSwipeCase {
    const char* name;
    const char* heldCall;  // null: the swipe comes during the 0.5 s before the first request
};

std::ostream& operator<<(std::ostream& out, const LandingSwipeCase& c) { return out << c.name; }

class DeviceListLandingSwipeCancelTest : public DeviceListSwipeCancelTest,
                                         public ::testing::WithParamInterface<LandingSwipeCase> {};

TEST_P(DeviceListLandingSwipeCancelTest, TheListStillComes) {
    const auto& c = GetParam();
    if (c.heldCall) sim.injectFault(Fault::delay(3.0).on(c.heldCall));
    launch();
    env.fastForwardBy(platform::kNavigationTransitionDuration);  // the push ends
    ASSERT_TRUE(childIs<KSActivityViewController>());
    if (c.heldCall) {
        ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 30)) << c.heldCall;
    } else {
        ASSERT_EQ(sim.requestCount(), 0u) << "the swipe comes before the first request";
    }
    const auto topologyBefore = callsTo(kTopologyCall);

    swipeAndGiveUp();
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(landing());
    EXPECT_TRUE(landing()->viewIsVisible());

    ASSERT_TRUE(waitFor<KSDeviceListViewController>(60)) << screen();
    EXPECT_TRUE(listShowsTheHome()) << screen();
    EXPECT_TRUE(landing()->groupingBarButtonItem()->isEnabled());
    EXPECT_TRUE(list()->viewModel->isRefreshScheduled()) << "the list refreshes itself";
    // During the wait nothing was cancelled: one chain, one topology read. Otherwise a new chain reads again.
    EXPECT_EQ(callsTo(kTopologyCall), c.heldCall ? topologyBefore + 1 : 1u);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"state DeviceList"});
    EXPECT_EQ(completions, 0);
}

const LandingSwipeCase kLandingSwipeCases[] = {
    {"DuringTheFirstWait", nullptr},
    {"WhileTheTopologyIsHeld", kTopologyCall},
    {"WhileTheHandsetsAreHeld", kHandsetsCall},
};

INSTANTIATE_TEST_SUITE_P(Moments, DeviceListLandingSwipeCancelTest, ::testing::ValuesIn(kLandingSwipeCases),
                         [](const ::testing::TestParamInfo<LandingSwipeCase>& info) {
                             return std::string(info.param.name);
                         });

// The list screen stops its silent refresh as it starts to disappear; a swipe given up while that refresh is
// held by the gateway leaves the list in place and refreshing.
TEST_F(DeviceListSwipeCancelTest, TheListGoesOnRefreshingAfterASwipeGivenUpDuringItsRefresh) {
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    const auto shown = list();
    sim.injectFault(Fault::delay(3.0).on(kTopologyCall));
    env.fastForwardBy(5.0);  // the silent refresh starts and the gateway holds its topology read
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 5));
    const auto topologyBefore = callsTo(kTopologyCall);

    swipeAndGiveUp();
    EXPECT_EQ(list(), shown) << "the list screen stays";
    EXPECT_TRUE(shown->viewModel->isRefreshScheduled());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return callsTo(kTopologyCall) > topologyBefore; }, 10))
        << "no refresh after the swipe";
    EXPECT_TRUE(env.runUntilAdvancing([&] { return shown->viewModel->isRefreshScheduled(); }, 10));
    EXPECT_EQ(list(), shown);
    EXPECT_TRUE(listShowsTheHome());
    EXPECT_EQ(completions, 0);
}

// The same moments in the terminal host, as a user of the host's script mode gives them.
TEST(DeviceListHostSwipeCancelTest, ScriptShowsTheListAfterASwipeGivenUpWhileLoading) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "R4.2.1"},
        "tap Device list\nwait 0.5\nswipe cancel\nwait 60\nscreen\nquit\n");
    const auto lastScreen = transcript.rfind("> screen");
    ASSERT_NE(lastScreen, std::string::npos) << transcript;
    const std::string shown = transcript.substr(lastScreen);
    EXPECT_NE(shown.find("Kitchen speaker"), std::string::npos) << transcript;
    EXPECT_NE(shown.find("[2] Grouping"), std::string::npos) << transcript;
    EXPECT_EQ(shown.find("Grouping disabled"), std::string::npos) << transcript;
    EXPECT_EQ(shown.find("loader"), std::string::npos) << transcript;
    // The flow goes on until the quit ends it.
    EXPECT_GT(transcript.find("device list ended"), transcript.rfind("> quit")) << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
