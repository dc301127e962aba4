// The device list left on screen under a flow the host launched over it keeps its own waits and timers: what they
// start while the newer flow runs belongs to the device list, so the newer flow's end neither cancels it nor
// refuses it.
#include <algorithm>
#include <memory>

#include "DetailsTestSupport.h"
#include "platform/foundation/Clock.h"

using namespace kestrune;
using gatewaysim::Fault;

namespace {

// The Wi-Fi test looks the phone up in the topology.
constexpr const char* kLookupCall = "Devices.Device.HGW:topology";

class DeviceListUnderANewerFlowTest : public details::DetailsFixture {
public:
    ~DeviceListUnderANewerFlowTest() override {
        client->cancelWLANTestFlow();
        env.runUntilIdle();
    }
    void launchTheWiFiTestOver() {
        // Shared with the completion, which the base fixture's end may run when this part has gone.
        client->launchWLANTestFlowWithNavigationController(nav, [ends = wifiTestEnds] { ++*ends; });
    }
    /// Calls named `name` that reached the gateway at or after mock time `since`.
    long callsSince(const std::string& name, double since) const {
        const auto log = sim.requestLog();
        return std::count_if(log.begin(), log.end(),
                             [&](const auto& r) { return r.callName == name && r.time >= since; });
    }

    std::shared_ptr<int> wifiTestEnds = std::make_shared<int>(0);
};

// The gateway's details poll its external address and its status light 5 s after each answer, also while a flow
// launched over the list covers them. The poll that comes due while the newer flow's own read holds the gateway's
// one-at-a-time queue waits behind it; the newer flow's end cancels that read, and the older flow's poll goes out
// at once: it belongs to the device list, whose scope is open, not to the flow that was newest when it came due.
struct PollCase {
    const char* name;
    const char* call;
};
void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class DeviceListPollUnderANewerFlowTest : public DeviceListUnderANewerFlowTest,
                                          public ::testing::WithParamInterface<PollCase> {};

TEST_P(DeviceListPollUnderANewerFlowTest, ThePollDueDuringTheNewerFlowGoesOutWhenItEnds) {
    const auto& c = GetParam();
    launch();
    services()->session()->setSetHarbexStatusLED(true);  // the status light row, and its poll
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    settle();
    ASSERT_TRUE(ui.tapRowWithText("Harbex")) << ui.lastFailure();
    settle();  // the details have read the address and the light once; the next polls are 5 s away
    ASSERT_EQ(ui.title(), "Harbex");
    ASSERT_EQ(callsSince(c.call, 0), 1);

    // The Wi-Fi test's lookup is held by the gateway: nothing else goes out until it ends.
    sim.injectFault(Fault::hang(1).on(kLookupCall));
    launchTheWiFiTestOver();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 2)) << "the lookup went out";
    env.fastForwardBy(5.0);  // the details' poll comes due and waits for its turn
    ASSERT_EQ(callsSince(c.call, 0), 1);

    const double ended = platform::Clock::now();
    client->cancelWLANTestFlow();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return *wifiTestEnds == 1; }, 2)) << "the Wi-Fi test did not end";
    env.fastForwardBy(1.0);
    EXPECT_EQ(callsSince(c.call, ended), 1) << "the device list's poll was taken for the Wi-Fi test's and refused";
    EXPECT_EQ(ui.title(), "Harbex");
}

INSTANTIATE_TEST_SUITE_P(Polls, DeviceListPollUnderANewerFlowTest,
                         ::testing::Values(PollCase{"ExternalAddress", "NMC:getWANStatus"},
                                           PollCase{"StatusLight", "NMC/Led:get"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
