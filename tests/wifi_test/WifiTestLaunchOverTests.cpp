// The Wi-Fi test left on screen by a flow launched over it: when the newer flow ends, its teardown pops back to
// the test's screen, which runs the test its disappearance interrupted. That test belongs to the Wi-Fi test's own
// flow, not to the flow that is ending: its lookup reaches the gateway, its outcome is the real one and its
// analytics reach the host.
#include <algorithm>
#include <functional>

#include "WifiTestSupport.h"

using namespace kestrune;
using namespace wifitest;
using gatewaysim::Fault;

namespace {

constexpr const char* kLookup = "Devices.Device.HGW:topology";

struct NewerEnd {
    const char* name;
    std::function<bool(WifiTestFixture&)> end;
};
void PrintTo(const NewerEnd& e, std::ostream* os) { *os << e.name; }

class WifiTestUnderANewerFlowTest : public WifiTestFixture, public ::testing::WithParamInterface<NewerEnd> {};

TEST_P(WifiTestUnderANewerFlowTest, TheInterruptedTestRunsAgainInItsOwnFlow) {
    start(home(homeDocument(phoneOn("HGW", "wifi", -50))));
    sim.injectFault(Fault::delay(2.0).on(kLookup));  // the test's lookup is still on its way ...
    launch();
    ASSERT_EQ(state(), KSWLANTestStateTesting);
    int listEnds = 0;
    client->launchDeviceListFlowWithNavigationController(nav, [&] { ++listEnds; });  // ... when a flow covers it
    ASSERT_TRUE(env.runUntilAdvancing([&] { return ui.title() == "My devices" && !ui.touchesIgnored(); }, 10));
    env.fastForwardBy(3.0);
    ASSERT_TRUE(model()->testInterrupted());

    const auto callsBefore = sim.requestLog().size();
    recorder->events.clear();
    sim.injectFault(Fault::delay(2.0).on(kLookup));  // the test run again is slow too: the newer flow ends meanwhile
    ASSERT_TRUE(GetParam().end(*this)) << ui.lastFailure();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return listEnds > 0; }, 15)) << "the newer flow did not end";
    ASSERT_EQ(ui.title(), "Wi-Fi test");
    env.fastForwardBy(6.0);  // the lookup and its 3 s wait

    EXPECT_EQ(state(), KSWLANTestStateConnectionExcellent) << "the test ran in the ended flow and was refused";
    const auto log = sim.requestLog();
    EXPECT_TRUE(std::any_of(log.begin() + static_cast<std::ptrdiff_t>(callsBefore), log.end(),
                            [](const auto& r) { return r.callName == kLookup; }))
        << "the test's lookup did not reach the gateway";
    EXPECT_TRUE(recorder->saw("state WLANTest/ConnectionExcellent")) << ::testing::PrintToString(recorder->events);
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, WifiTestUnderANewerFlowTest,
                         ::testing::Values(NewerEnd{"BackOfTheNewerFlow",
                                                    [](WifiTestFixture& f) { return f.ui.tapBarItem("Back"); }},
                                           NewerEnd{"CancelOfTheNewerFlow",
                                                    [](WifiTestFixture& f) {
                                                        f.client->cancelDeviceListFlow();
                                                        return true;
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
