// The booster flow and a flow launched after it: what the booster flow waits for belongs to the booster flow. A
// wait armed by the booster that fires while a newer flow runs (launched beside it, in a navigation controller
// of its own) makes its read in the booster's scope, so the newer flow's end does not cancel it; and when a flow
// launched over the booster ends, the landing's check on coming back runs in the booster's own scope, not in the
// ending one.
#include <functional>

#include "BoosterTestSupport.h"
#include "flows/booster/status/KSHXStatusTableViewController.h"

using namespace kestrune;
using namespace booster;
using gatewaysim::Fault;

namespace {

constexpr const char* kFirstRead = "NMC/WWAN:getWWanMode";  // the first read of every booster check

struct NewerFlowCase {
    const char* name;
    bool beside;                                        // the newer flow in a navigation controller of its own
    std::function<void(BoosterFixture&)> armTheWait;   // before the newer flow is launched
};
void PrintTo(const NewerFlowCase& c, std::ostream* os) { *os << c.name; }

class BoosterUnderANewerFlowTest : public BoosterFixture, public ::testing::WithParamInterface<NewerFlowCase> {
public:
    std::size_t firstReads() const {
        std::size_t n = 0;
        for (const auto& name : callNames()) n += name == kFirstRead;
        return n;
    }
};

TEST_P(BoosterUnderANewerFlowTest, TheBoostersCheckLandsAfterTheNewerFlowEnds) {
    const auto& c = GetParam();
    sim.changeBooster(boosterGoodSignal());
    c.armTheWait(*this);
    if (HasFatalFailure()) return;

    auto side = platform::NavigationController::make(std::make_shared<platform::ViewController>());
    int wifiTestEnds = 0;
    client->launchWLANTestFlowWithNavigationController(c.beside ? side : nav, [&] { ++wifiTestEnds; });
    env.runUntilIdle();
    if (c.beside) {
        // The gateway is slow: the booster's read goes out from its wait in the newer flow's time, and is still
        // on its way when the newer flow ends.
        sim.injectFault(Fault::delay(3.0).on(kFirstRead));
        ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 10)) << screen();
    } else {
        ASSERT_TRUE(env.runUntilAdvancing([&] { return ui.title() == "Wi-Fi test" && !ui.touchesIgnored(); }, 10));
    }
    const auto readsBefore = firstReads();
    client->cancelWLANTestFlow();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return wifiTestEnds > 0; }, 15)) << "the newer flow did not end";

    ASSERT_TRUE(waitForState(KSHXLandingViewStateBoosterStatus, 10)) << stringFromKSHXLandingViewState(state());
    env.fastForwardBy(1.0);
    EXPECT_TRUE(childIs<KSHXStatusTableViewController>()) << screen();
    EXPECT_FALSE(hasText("Connection lost")) << screen();
    // The status table goes on refreshing: its next check reaches the gateway.
    env.fastForwardBy(8.0);
    EXPECT_GT(firstReads(), readsBefore + (c.beside ? 0 : 1)) << ::testing::PrintToString(callNames());
    EXPECT_FALSE(hasText("Connection lost")) << screen();
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, BoosterUnderANewerFlowTest,
    ::testing::Values(
        // The landing's check in its 1.0 s wait.
        NewerFlowCase{"TheLandingsCheckWaitBeside", true, [](BoosterFixture& f) { f.launch(); }},
        // The status table's 5 s refresh timer.
        NewerFlowCase{"TheStatusRefreshTimerBeside", true,
                      [](BoosterFixture& f) {
                          f.launch();
                          ASSERT_TRUE(f.waitForState(KSHXLandingViewStateBoosterStatus));
                          f.env.fastForwardBy(1.0);
                      }},
        // Covered by the newer flow: the landing checks again when the newer flow's teardown pops back to it.
        NewerFlowCase{"TheLandingsCheckOnComingBackOver", false,
                      [](BoosterFixture& f) {
                          f.launch();
                          ASSERT_TRUE(f.waitForState(KSHXLandingViewStateBoosterStatus));
                          f.env.fastForwardBy(1.0);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
