// A change the user confirmed on the extender details just before the flow ends reaches the gateway, whatever
// ends the flow: the host's cancel, or that cancel followed by a new launch that the host cancels too (the newer
// flow's end leaves the older flow's change alone). The host hears of each end once, and nothing reaches the
// gateway after the last one.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "extender_config/ExtenderDetailsSupport.h"

using namespace kestrune;
using gatewaysim::Fault;

namespace {

struct ConfirmedChange {
    const char* name;
    /// Confirms the change on the open details; answers whether it could.
    std::function<bool(extenderdetails::ExtenderDetailsFixture&)> confirm;
    /// What the gateway must have received, from what the fixture counts.
    std::function<void(const extenderdetails::ExtenderDetailsFixture&)> expectSent;
};

struct FlowEnd {
    const char* name;
    int launches;  // how many flows end: the completions the host gets
    std::function<void(extenderdetails::ExtenderDetailsFixture&)> end;
};

void PrintTo(const ConfirmedChange& c, std::ostream* os) { *os << c.name; }
void PrintTo(const FlowEnd& e, std::ostream* os) { *os << e.name; }

const ConfirmedChange kChanges[] = {
    // 30 on its way to a slow gateway, then 60 still in its wait: the gateway ends with 60.
    {"TheLastBrightness",
     [](extenderdetails::ExtenderDetailsFixture& f) {
         f.sim.injectFault(Fault::delay(3.0).on(std::string("Devices/Device/") + extenderdetails::kOffice +
                                                "/SSW/LED/Status:set"));
         if (!f.moveBrightness(31)) return false;
         if (!f.env.runUntilAdvancing([&] { return f.sim.heldRequestCount() == 1; }, 2.0)) return false;
         if (!f.moveBrightness(61)) return false;
         f.env.fastForwardBy(0.3);
         return true;
     },
     [](const extenderdetails::ExtenderDetailsFixture& f) { EXPECT_EQ(f.brightnessCalls(), (std::vector<int>{30, 60})); }},
    {"AnUnpair",
     [](extenderdetails::ExtenderDetailsFixture& f) {
         if (!f.ui.tapButton("Remove this Meshel")) return false;
         f.env.fastForwardBy(1.0);
         return f.ui.tapButton("Remove");
     },
     [](const extenderdetails::ExtenderDetailsFixture& f) { EXPECT_EQ(f.unpairCalls(), 1u); }},
};

const FlowEnd kEnds[] = {
    {"TheHostCancels", 1, [](extenderdetails::ExtenderDetailsFixture& f) { f.client->cancelWLANSetup(); }},
    {"TheHostCancelsLaunchesAgainAndCancels", 2,
     [](extenderdetails::ExtenderDetailsFixture& f) {
         f.client->cancelWLANSetup();
         f.launch();
         f.client->cancelWLANSetup();
     }},
};

class ConfirmedBeforeTheEndTest : public extenderdetails::ExtenderDetailsFixture,
                                  public ::testing::WithParamInterface<std::tuple<ConfirmedChange, FlowEnd>> {};

TEST_P(ConfirmedBeforeTheEndTest, ReachesTheGatewayBeforeTheHostIsTold) {
    const ConfirmedChange& change = std::get<0>(GetParam());
    const FlowEnd& end = std::get<1>(GetParam());
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(change.confirm(*this)) << ui.lastFailure() << "\n" << screen();
    end.end(*this);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return completions == end.launches; }, 30)) << "the host was not told";
    const auto told = sim.trafficMark();
    change.expectSent(*this);
    env.fastForwardBy(20.0);
    EXPECT_EQ(completions, end.launches);
    EXPECT_EQ(sim.callsBegunSince(told), std::vector<std::string>{}) << "a call went to the gateway after the host was told";
}

INSTANTIATE_TEST_SUITE_P(Ways, ConfirmedBeforeTheEndTest,
                         ::testing::Combine(::testing::ValuesIn(kChanges), ::testing::ValuesIn(kEnds)),
                         [](const ::testing::TestParamInfo<std::tuple<ConfirmedChange, FlowEnd>>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
