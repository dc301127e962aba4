#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/ClientOnTheSimulatorSupport.h"
#include "client/KSClient.h"
#include "gateway/KSGatewaySettings.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/UIReport.h"
#include "platform/ui/Window.h"
#include "support/HostScript.h"
#include "support/KSAnalytics.h"

using namespace kestrune;

namespace {

// The real flows on the simulated gateway, ended by the user's Back and by the host's cancel at once after it.
class FlowTeardownTest : public clientflows::ClientOnTheSimulatorFixture {
protected:
    void launch(KSClientFlow flow) {
        auto done = [this] {
            ++completions;
            whenEnded = sim.trafficMark();
        };
        switch (flow) {
            case KSClientFlow::DeviceList: client->launchDeviceListFlowWithNavigationController(navigation, done); break;
            case KSClientFlow::WLANSetup: client->launchWLANSetupWithNavigationController(navigation, done); break;
            case KSClientFlow::BoosterSetup: client->launchBoosterSetupWithNavigationController(navigation, done); break;
            case KSClientFlow::WLANTest: client->launchWLANTestFlowWithNavigationController(navigation, done); break;
        }
    }
    /// Moves mock time until the flow's first screen shows its Back item and takes touches.
    void waitForTheFirstScreen() {
        ASSERT_TRUE(env.runUntilAdvancing([&] { return ui.find("Back") && !ui.touchesIgnored(); }, 10));
        env.fastForwardBy(3.0);  // its first answer
    }
    void expectEndedOnceWithNothingAfter() {
        env.fastForwardBy(30.0);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(sim.callsBegunSince(whenEnded), std::vector<std::string>{}) << "a call went to the gateway after the flow ended";
        EXPECT_EQ(navigation->topViewController(), home);
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
    }

    int completions = 0;
    gatewaysim::GatewaySimulator::TrafficMark whenEnded;
};

// The root's own finish (the Back item) runs the real teardown once: the host hears of it once, the root is
// dropped, and nothing reaches the gateway afterwards.
TEST_F(FlowTeardownTest, TheRootsFinishRunsTheTeardownOnce) {
    for (const auto flow : {KSClientFlow::DeviceList, KSClientFlow::WLANSetup, KSClientFlow::BoosterSetup,
                            KSClientFlow::WLANTest}) {
        SCOPED_TRACE(static_cast<int>(flow));
        completions = 0;
        launch(flow);
        waitForTheFirstScreen();
        ASSERT_TRUE(client->rootCoordinator(flow));
        std::weak_ptr<KSCoordinator> root = client->rootCoordinator(flow);
        ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
        EXPECT_TRUE(env.runUntilAdvancing([&] { return completions > 0; }, 5));
        EXPECT_FALSE(root.lock()) << "the root coordinator outlived its flow";
        EXPECT_FALSE(client->rootCoordinator(flow));
        expectEndedOnceWithNothingAfter();
    }
}

// The host cancels while the flow's own Back still slides: the Back's completion asks for the teardown again,
// and the host still hears of the end once.
TEST_F(FlowTeardownTest, TheHostsCancelDuringTheFlowsBackEndsItOnce) {
    for (const auto flow : {KSClientFlow::DeviceList, KSClientFlow::WLANSetup, KSClientFlow::BoosterSetup,
                            KSClientFlow::WLANTest}) {
        SCOPED_TRACE(static_cast<int>(flow));
        completions = 0;
        launch(flow);
        waitForTheFirstScreen();
        ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
        client->cancelDeviceListFlow();  // any cancel runs the teardown in the one slot
        env.runUntilIdle();
        EXPECT_EQ(completions, 1);
        expectEndedOnceWithNothingAfter();
    }
}

// The host's own questions are not a flow's: they are answered after a flow has ended, and a flow that ends
// while they run does not cancel them.
TEST_F(FlowTeardownTest, TheHostsQueriesOutliveTheFlows) {
    std::vector<std::int64_t> statuses;
    std::vector<std::size_t> extenders;
    auto ask = [&] {
        client->checkBoosterStatusWithCompletion([&](std::int64_t status) { statuses.push_back(status); });
        client->checkMeshelInfoWithCompletionHandler(
            [&](const std::vector<KSMeshelInfo>& info) { extenders.push_back(info.size()); });
    };
    launch(KSClientFlow::DeviceList);
    waitForTheFirstScreen();
    ask();  // still running when the flow ends
    client->cancelDeviceListFlow();
    ask();  // after the end
    ASSERT_TRUE(env.runUntilAdvancing([&] { return statuses.size() == 2 && extenders.size() == 2; }, 30));
    EXPECT_EQ(completions, 1);
    for (auto status : statuses) EXPECT_NE(status, 0) << "the status query failed";
    EXPECT_EQ(extenders, (std::vector<std::size_t>{2, 2}));
}

// --- the same through the terminal host ---

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

struct HostCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* script;
    const char* ended;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class FlowTeardownHostTest : public ::testing::TestWithParam<HostCase> {};

// One "ended" line per launch, the host's home on screen, and no gateway call after the line (the library's
// log, on the transcript with --verbose, shows each call as it goes out).
TEST_P(FlowTeardownHostTest, EndsOnceAndSendsNothingAfter) {
    const auto& c = GetParam();
    auto arguments = c.arguments;
    arguments.push_back("--verbose");
    const std::string transcript = kestrune::testing::runHostScript(arguments, c.script);
    EXPECT_EQ(count(transcript, c.ended), 1) << transcript;
    const auto ended = transcript.find(c.ended);
    ASSERT_NE(ended, std::string::npos);
    EXPECT_EQ(transcript.find("=====Outgoing HTTP request=====", ended), std::string::npos)
        << transcript.substr(ended);
    EXPECT_EQ(transcript.find("nothing to cancel"), std::string::npos) << transcript;
    // The last screen drawn is the host's own.
    const auto home = transcript.rfind("== Kestrune host ==");
    ASSERT_NE(home, std::string::npos);
    EXPECT_EQ(transcript.find("\n== ", home + 1), std::string::npos) << transcript.substr(home);
}

INSTANTIATE_TEST_SUITE_P(
    HostCancels, FlowTeardownHostTest,
    ::testing::Values(
        HostCase{"ExtenderSetupBackThenCancel", {}, "tap Extender setup\nwait 2\ntap Back\ncancel\nwait 5\n",
                 "[host] extender setup ended"},
        HostCase{"DeviceListBackThenCancel", {}, "tap Device list\nwait 3\ntap Back\ncancel\nwait 5\n",
                 "[host] device list ended"},
        HostCase{"CancelWhileTheWebPageCloses",
                 {"--scenario", "empty-home"},
                 "tap Extender setup\nwait 2\ntap Discover Meshel\nwait 1\ntap Done\ncancel\nwait 30\n",
                 "[host] extender setup ended"},
        HostCase{"WiFiTestCancelledAtOnce", {}, "tap Wi-Fi test\ncancel\nwait 15\n", "[host] Wi-Fi test ended"},
        HostCase{"DeviceListBackWhileLoading", {}, "tap Device list\nwait 0.5\ntap Back\nwait 15\n",
                 "[host] device list ended"},
        HostCase{"BoosterCancelledOnAFailingGateway",
                 {"--scenario", "failing-gateway"},
                 "tap Booster\nwait 1\ncancel\nwait 30\n",
                 "[host] booster flow ended"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
