// The booster flow interrupted as a user interrupts it, through the UI driver on the mock clock: a back swipe
// started on the landing and abandoned while the landing's check waits or reads, and after it has answered.
#include "BoosterTestSupport.h"
#include "platform/ui/TransitionCoordinator.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using namespace booster;
using gatewaysim::Fault;

namespace {

using Lines = std::vector<std::string>;

enum class Pending { TheWait, TheRead };

struct AbandonedSwipeCase {
    const char* name;
    Pending pending;
};

std::ostream& operator<<(std::ostream& out, const AbandonedSwipeCase& c) { return out << c.name; }

class BoosterAbandonedSwipeTest : public BoosterFixture, public ::testing::WithParamInterface<AbandonedSwipeCase> {};

// The swipe makes the landing disappear, which cancels its check; the landing then appears again without having
// gone. It checks again instead of showing the activity screen for good.
TEST_P(BoosterAbandonedSwipeTest, TheLandingChecksAgainAfterAnAbandonedSwipe) {
    sim.changeBooster(boosterNotInstalled());
    if (GetParam().pending == Pending::TheRead) sim.injectFault(Fault::delay(3.0).on("NMC/WWAN:getWWanMode"));
    launch();
    env.fastForwardBy(0.5);  // the push has ended; the check waits for its second
    if (GetParam().pending == Pending::TheRead) {
        ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 5));
    }
    ASSERT_EQ(state(), KSHXLandingViewStateChecking);
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    env.fastForwardBy(platform::kNavigationTransitionDuration + 0.1);
    EXPECT_EQ(nav->topViewController(), root()->swipeToBackViewController());
    EXPECT_TRUE(landing()->isObservingBecameActive());

    env.fastForwardBy(30.0);
    EXPECT_EQ(state(), KSHXLandingViewStateIntro);
    EXPECT_TRUE(ui.find("Install a Skyrel")) << screen();
    EXPECT_EQ(recorder->events, Lines({"state SkyrelInstallation"}));
    EXPECT_EQ(completions, 0);
    // One check answered: the dropped one never reached the intro, the new one did.
    const auto calls = callNames();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Devices:get"), 1) << ::testing::PrintToString(calls);
}

INSTANTIATE_TEST_SUITE_P(WhilePending, BoosterAbandonedSwipeTest,
                         ::testing::Values(AbandonedSwipeCase{"DuringTheWait", Pending::TheWait},
                                           AbandonedSwipeCase{"DuringTheRead", Pending::TheRead}),
                         [](const auto& info) { return std::string(info.param.name); });

using BoosterInterruptionTest = BoosterFixture;

// Once the check has answered, an abandoned swipe leaves the landing as it is: no new check, no request.
TEST_F(BoosterInterruptionTest, AnAbandonedSwipeAfterTheAnswerChecksNothing) {
    sim.changeBooster(boosterNotInstalled());
    launch();
    ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
    env.fastForwardBy(1.0);
    sim.clearRequestLog();
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    env.fastForwardBy(10.0);
    EXPECT_EQ(state(), KSHXLandingViewStateIntro);
    EXPECT_TRUE(ui.find("Install a Skyrel")) << screen();
    EXPECT_TRUE(callNames().empty()) << ::testing::PrintToString(callNames());
    // The swipe completed this time ends the flow.
    ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
    env.fastForwardBy(platform::kNavigationTransitionDuration + 0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->topViewController(), home);
}

}  // namespace
