// A flow launched over another, and flows ended while the gateway keeps their calls waiting: each launch is a
// scope of its own. The newer flow's end, however it comes, leaves the older flow back on screen working (its
// calls reach the gateway, its analytics the host); a cancelled call waiting for its turn or for a login does not
// keep the host waiting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/ClientOnTheSimulatorSupport.h"
#include "flows/device_list/KSDLLandingViewCoordinator.h"
#include "flows/wifi_test/KSWTMainViewCoordinator.h"
#include "platform/foundation/Clock.h"
#include "support/UILines.h"

using namespace kestrune;
using gatewaysim::Fault;

namespace {

struct AnalyticsLog : KSClientListener {
    void reportAnalyticsState(const std::string& path) override { paths.push_back(path); }
    void reportAnalyticsAction(const std::string& path) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

// The real flows on the simulated gateway, launched by the host on its navigation controller.
class LaunchOverFixture : public clientflows::ClientOnTheSimulatorFixture {
public:
    LaunchOverFixture() { client->setClientListener(analytics); }
    ~LaunchOverFixture() override {
        client->cancelDeviceListFlow();
        env.runUntilIdle();
        client->setClientListener(nullptr);
    }

    void launchDeviceList() {
        client->launchDeviceListFlowWithNavigationController(navigation, [this] {
            ++deviceListEnds;
            endedAt = platform::Clock::now();
        });
    }
    void launchWiFiTest() {
        client->launchWLANTestFlowWithNavigationController(navigation, [this] { ++wifiTestEnds; });
    }
    bool listShows(const std::string& row) const {
        const auto lines = kestrune::testing::sectionAndRowLines(ui);
        return std::find(lines.begin(), lines.end(), row) != lines.end();
    }
    /// Moves mock time until the device list shows its rows and takes touches.
    bool waitForTheList() {
        return env.runUntilAdvancing([&] { return listShows("Printer") && !ui.touchesIgnored(); }, 30);
    }

    std::shared_ptr<AnalyticsLog> analytics = std::make_shared<AnalyticsLog>();
    int deviceListEnds = 0;
    int wifiTestEnds = 0;
    double endedAt = -1;
};

struct NewerEnd {
    const char* name;
    std::function<bool(LaunchOverFixture&)> end;
};
void PrintTo(const NewerEnd& e, std::ostream* os) { *os << e.name; }

class LaunchOverTest : public LaunchOverFixture, public ::testing::WithParamInterface<NewerEnd> {};

// The Wi-Fi test launched over the device list, and ended: the device list is back on screen and works as
// before, a call it makes reaches the gateway and its analytics reach the host; the Wi-Fi test's completion comes
// once. Then the device list ends by its own Back (its teardown is in the slot again), and the host hears of it
// once, back on its own screen.
TEST_P(LaunchOverTest, TheOlderFlowKeepsWorking) {
    launchDeviceList();
    ASSERT_TRUE(waitForTheList());
    launchWiFiTest();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return !listShows("Printer") && !ui.touchesIgnored(); }, 10));
    env.fastForwardBy(2.0);
    ASSERT_TRUE(GetParam().end(*this)) << ui.lastFailure();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return wifiTestEnds > 0; }, 15)) << "the newer flow did not end";
    ASSERT_TRUE(waitForTheList()) << "the device list is not back";

    const auto callsBefore = sim.requestCount();
    const auto reportsBefore = analytics->paths.size();
    ASSERT_TRUE(ui.tapRowWithText("Printer")) << ui.lastFailure();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return ui.title() == "Printer"; }, 5)) << "the details did not open";
    env.fastForwardBy(6.0);  // the details read the gateway
    EXPECT_GT(sim.requestCount(), callsBefore) << "the older flow's calls no longer reach the gateway";
    EXPECT_GT(analytics->paths.size(), reportsBefore) << "the older flow's analytics no longer reach the host";
    EXPECT_EQ(wifiTestEnds, 1);
    EXPECT_EQ(deviceListEnds, 0);

    ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();  // the details
    ASSERT_TRUE(env.runUntilAdvancing([&] { return listShows("Printer") && !ui.touchesIgnored(); }, 5));
    ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();  // the list: the flow ends
    ASSERT_TRUE(env.runUntilAdvancing([&] { return deviceListEnds > 0; }, 15)) << "the older flow did not end";
    env.fastForwardBy(10.0);
    EXPECT_EQ(deviceListEnds, 1);
    EXPECT_EQ(wifiTestEnds, 1);
    EXPECT_EQ(navigation->topViewController(), home);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, LaunchOverTest,
    ::testing::Values(NewerEnd{"BackOfTheNewerFlow", [](LaunchOverFixture& f) { return f.ui.tapBarItem("Back"); }},
                      NewerEnd{"CancelOfTheNewerFlow",
                               [](LaunchOverFixture& f) {
                                   f.client->cancelWLANTestFlow();
                                   return true;
                               }},
                      NewerEnd{"CancelOfTheOlderFlow",
                               [](LaunchOverFixture& f) {
                                   f.client->cancelDeviceListFlow();  // runs the teardown in the slot: the newer's
                                   return true;
                               }},
                      NewerEnd{"FinishOfTheNewerRoot",
                               [](LaunchOverFixture& f) {
                                   auto newer = f.client->rootCoordinator(KSClientFlow::WLANTest);
                                   auto main = std::dynamic_pointer_cast<KSWTMainViewCoordinator>(newer);
                                   if (!main || !main->finishFlow) return false;
                                   main->finishFlow();
                                   return true;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// The older flow's root finishes while a newer launch is on screen (its Back's pop ended just after the newer
// launch): it ends its own launch, told once, its screens leave from under the newer flow's; the newer flow stays
// on top, working, and its cancel ends it within a second.
TEST_F(LaunchOverFixture, TheOlderRootsFinishEndsTheOlderLaunchAlone) {
    launchDeviceList();
    ASSERT_TRUE(waitForTheList());
    auto older = std::dynamic_pointer_cast<KSDLLandingViewCoordinator>(client->rootCoordinator(KSClientFlow::DeviceList));
    ASSERT_TRUE(older && older->finishFlow);
    auto finishOlder = older->finishFlow;
    launchWiFiTest();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return ui.title() == "Wi-Fi test" && !ui.touchesIgnored(); }, 10));
    auto newerTop = navigation->topViewController();
    finishOlder();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return deviceListEnds > 0; }, 5)) << "the older launch did not end";
    env.fastForwardBy(2.0);
    EXPECT_EQ(deviceListEnds, 1);
    EXPECT_EQ(wifiTestEnds, 0) << "the older flow's finish ended the newer launch";
    EXPECT_EQ(navigation->topViewController(), newerTop) << "the newer flow's screen is no longer on top";
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the older flow's screens stayed";
    EXPECT_TRUE(ui.find("Back")) << "the newer flow's screen does not work";

    const double asked = platform::Clock::now();
    client->cancelWLANTestFlow();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return wifiTestEnds > 0; }, 5));
    EXPECT_LT(platform::Clock::now() - asked, 1.0);
    env.fastForwardBy(5.0);
    EXPECT_EQ(deviceListEnds, 1);
    EXPECT_EQ(wifiTestEnds, 1);
    EXPECT_EQ(navigation->topViewController(), home);
}

// The host cancels while the flow's call cannot go out: it is told within a second of simulated time, and
// nothing of the flow reaches the gateway afterwards.
struct SlowGatewayCase {
    const char* name;
    std::function<void(LaunchOverFixture&)> prepare;  // before the launch
    std::function<bool(LaunchOverFixture&)> end;
};
void PrintTo(const SlowGatewayCase& c, std::ostream* os) { *os << c.name; }

class EndOnASlowGatewayTest : public LaunchOverFixture, public ::testing::WithParamInterface<SlowGatewayCase> {};

TEST_P(EndOnASlowGatewayTest, TheHostIsToldWithinASecond) {
    GetParam().prepare(*this);
    launchDeviceList();
    env.fastForwardBy(1.0);  // the push has ended; the list's first read waits
    ASSERT_EQ(deviceListEnds, 0);
    const auto callsBefore = sim.requestLog().size();
    const double endAsked = platform::Clock::now();
    ASSERT_TRUE(GetParam().end(*this)) << ui.lastFailure();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return deviceListEnds > 0; }, 60));
    EXPECT_LT(endedAt - endAsked, 1.0) << "the host waited for a call the flow no longer wanted";
    env.fastForwardBy(30.0);
    EXPECT_EQ(deviceListEnds, 1);
    const auto log = sim.requestLog();
    for (std::size_t i = callsBefore; i < log.size(); ++i)
        EXPECT_NE(log[i].callName, "Devices.Device.HGW:topology") << "the flow's read went out after all";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndOnASlowGatewayTest,
    ::testing::Values(
        // The host's own booster status query holds the connector's one-at-a-time queue on a gateway that never
        // answers; the list's read waits behind it when the host cancels.
        SlowGatewayCase{"CancelledReadQueuedBehindTheHostsQuery",
                        [](LaunchOverFixture& f) {
                            f.sim.injectFault(Fault::hang(1000));
                            f.client->checkBoosterStatusWithCompletion([](std::int64_t) {});
                            ASSERT_TRUE(f.env.runUntilAdvancing([&] { return f.sim.heldRequestCount() == 1; }, 5));
                        },
                        [](LaunchOverFixture& f) {
                            f.client->cancelDeviceListFlow();
                            return true;
                        }},
        // The gateway answers the login 8 s late; the user presses Back meanwhile.
        SlowGatewayCase{"BackDuringASlowLogin",
                        [](LaunchOverFixture& f) {
                            f.sim.injectFault(Fault::delay(8.0).on("sah.Device.Information:createContext").includingLogin());
                        },
                        [](LaunchOverFixture& f) {
                            if (f.sim.heldRequestCount() != 1) return false;  // the login is on its way
                            return f.ui.tapBarItem("Back");
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
