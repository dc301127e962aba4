#include <algorithm>

#include "ExtenderTestSupport.h"
#include "flows/extender_setup/KSMZSetupLandingErrorViewController.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "flows/extender_setup/KSTopologyNodeDescriptor.h"
#include "gatewaysim/Fault.h"
#include "platform/foundation/NotificationCenter.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using namespace extender;

namespace {

constexpr double kPush = platform::kNavigationTransitionDuration;
const char* kLivingRoom = "3C:58:5D:10:20:01";
const char* kOffice = "3C:58:5D:10:20:02";
const Lines kTypicalHomeRows = {
    "Meshel living room | Connected to Harbex | wlanStrengthLevel3",
    "Meshel office | Connected to Harbex | ethernetBackhaul",
};

class ListTest : public ExtenderFixture {
public:
    void showList() {
        launch();
        ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>());
        env.fastForwardBy(kPush);
    }
    /// Moves mock time by `seconds` and answers whether the rows became `expected` by then.
    bool rowsBecomeWithin(const Lines& expected, double seconds) {
        return env.runUntilAdvancing([&] { return rows() == expected; }, seconds);
    }
    /// Presses an extender's row, which opens its details, and comes back to the list with Back.
    void pressAndComeBack(const std::string& name) {
        ASSERT_TRUE(ui.tapButton(name)) << ui.lastFailure();
        env.fastForwardBy(1.0);
        ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
        env.fastForwardBy(1.0);
        ASSERT_TRUE(list());
    }
};

TEST_F(ListTest, FollowsTheGatewayWithinOnePollUntilTheLastExtenderLeaves) {
    showList();
    auto screen = list();
    const auto calls = topologyCalls();
    // The first refresh comes one period after the list appeared.
    env.fastForwardBy(4.5);
    EXPECT_EQ(topologyCalls(), calls);

    setNodeActive(kLivingRoom, false);
    ASSERT_TRUE(rowsBecomeWithin({"Meshel living room | Offline | exclamationOrange",
                                  "Meshel office | Connected to Harbex | ethernetBackhaul"},
                                 5.0))
        << ::testing::PrintToString(rows());
    EXPECT_EQ(list(), screen);  // refreshed in place
    // An offline extender's press reports its own action.
    pressAndComeBack("Meshel living room");

    setNodeActive(kLivingRoom, true);
    ASSERT_TRUE(rowsBecomeWithin({"Meshel living room | Connected to Harbex | wlanStrengthLevel3",
                                  "Meshel office | Connected to Harbex | ethernetBackhaul"},
                                 5.0));
    pressAndComeBack("Meshel office");

    // The last extenders leave: the list empties, stops polling and the landing asks again: the intro.
    removeNode(kLivingRoom);
    removeNode(kOffice);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return childIs<KSMeshelSetupViewController>(); }, 5.0 + 0.5 + 1.0));
    env.fastForwardBy(kPush);
    const auto settled = topologyCalls();
    env.fastForwardBy(30);
    EXPECT_EQ(topologyCalls(), settled);  // nothing polls under the intro
    // Each press opens the extender's details (the offline screen for the offline one) and Back returns.
    EXPECT_EQ(recorder->events,
              Lines({"state MeshelDeviceList", "action MeshelDeviceList/OfflineDeviceInformation",
                     "state MeshelDeviceList/OfflineDeviceInformation", "state MeshelDeviceList",
                     "action MeshelDeviceList/DeviceInformation", "state MeshelDeviceList/DeviceInformation",
                     "state MeshelDeviceList", "state MeshelInstallation"}));
}

// A refresh that fails (after the request's own retries) says nothing about the extenders: the landing shows its
// error screen instead of an empty list or the intro, nothing polls under it, and Try again brings the list back.
TEST_F(ListTest, AFailedRefreshShowsTheLandingsErrorUntilTryAgainBringsTheListBack) {
    struct Row {
        const char* name;
        bool offTheGatewaysWiFi;
        const char* title;
        KSMZSetupLandingState state;
    };
    const Row cases[] = {
        {"the gateway fails", false, "Something went wrong", KSMZSetupLandingStateNetworkError},
        {"the phone left the gateway's Wi-Fi", true, "Not connected to your Wi-Fi",
         KSMZSetupLandingStateNotConnectedToWLAN},
    };
    showList();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(rows(), kTypicalHomeRows);
        recorder->events.clear();
        auto connector = client->services()->gatewayConnector();
        if (row.offTheGatewaysWiFi) {
            connector->setGatewayReachableByWLAN(false);
            sim.injectFault(gatewaysim::Fault::dropConnection(3).on("Devices.Device.HGW:topology"));
        } else {
            sim.injectFault(gatewaysim::Fault::httpStatus(500, 3).on("Devices.Device.HGW:topology"));
        }
        bool claimedNoExtender = false;
        ASSERT_TRUE(env.runUntilAdvancing(
            [&] {
                claimedNoExtender = claimedNoExtender || childIs<KSMeshelSetupViewController>() ||
                                    (list() && rows().empty());
                return childIs<KSMZSetupLandingErrorViewController>();
            },
            40));
        env.fastForwardBy(kPush);
        EXPECT_FALSE(claimedNoExtender);
        EXPECT_EQ(landing()->viewModel->state(), row.state);
        EXPECT_TRUE(hasText(row.title)) << screen();
        EXPECT_EQ(recorder->events, Lines({"state MeshelError"}));
        const auto calls = topologyCalls();
        env.fastForwardBy(20);
        EXPECT_EQ(topologyCalls(), calls) << "nothing polls under the error";

        sim.clearFaults();
        connector->setGatewayReachableByWLAN(true);
        ASSERT_TRUE(ui.tapButton("Try again")) << ui.lastFailure();
        ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>(5));
        env.fastForwardBy(kPush);
        EXPECT_EQ(rows(), kTypicalHomeRows);
        EXPECT_EQ(topologyCalls(), calls + 1);
    }
}

// --- the details' result, as the landing handles it ---

// The details of an extender ended for real (Back, the connection-lost overlay's OK, a confirmed unpair): the
// landing removes them and refreshes by their result. Back keeps the list and refreshes it at once; a lost
// connection shows the activity screen and asks 0.5 s later; an unpair 3 s later.
enum class DetailsEnd { Back, ConnectionLost, Unpaired };

struct DetailsResultCase {
    const char* name;
    DetailsEnd end;
    bool activityAtOnce;
    double callAfter;  // seconds from the details' end until the landing's next topology call; 0: at once
    Lines rowsAfter;
};
void PrintTo(const DetailsResultCase& c, std::ostream* os) { *os << c.name; }

class DetailsResultTest : public ListTest, public ::testing::WithParamInterface<DetailsResultCase> {};

TEST_P(DetailsResultTest, RefreshesTheLandingByTheResult) {
    const auto& c = GetParam();
    showList();
    auto shownList = list();
    ASSERT_TRUE(ui.tapButton("Meshel office")) << ui.lastFailure();
    env.fastForwardBy(1.0);
    ASSERT_EQ(root()->childCoordinators().size(), 1u);
    ASSERT_TRUE(root()->preventTopologyRefresh());
    switch (c.end) {
        case DetailsEnd::Back:
            ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
            break;
        case DetailsEnd::ConnectionLost:
            removeNode(kOffice);
            ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Connection lost"); }, 10)) << screen();
            env.fastForwardBy(1.0);
            ASSERT_TRUE(ui.tapButton("OK")) << ui.lastFailure();
            break;
        case DetailsEnd::Unpaired:
            ASSERT_TRUE(ui.tapButton("Remove this Meshel")) << ui.lastFailure();
            env.fastForwardBy(1.0);
            ASSERT_TRUE(ui.tapButton("Remove")) << ui.lastFailure();
            break;
    }
    // The moment the details end: the landing takes its refresh back.
    ASSERT_TRUE(env.runUntilAdvancing([&] { return !root()->preventTopologyRefresh(); }, 10));
    const double ended = platform::Clock::now();
    EXPECT_TRUE(root()->childCoordinators().empty());
    EXPECT_EQ(childIs<KSActivityViewController>(), c.activityAtOnce);
    ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>(c.callAfter + 5));
    env.runUntilIdle();
    // The landing's next read reached the gateway exactly after its wait (mock time stands still while a
    // request is on its way).
    double firstCall = -1;
    for (const auto& r : sim.requestLog()) {
        if (r.callName == "Devices.Device.HGW:topology" && r.time >= ended) {
            firstCall = r.time;
            break;
        }
    }
    ASSERT_GE(firstCall, 0);
    EXPECT_NEAR(firstCall - ended, c.callAfter, 1e-6);
    env.fastForwardBy(kPush);
    EXPECT_EQ(list() == shownList, c.end == DetailsEnd::Back) << "Back keeps the list screen";
    EXPECT_EQ(rows(), c.rowsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Results, DetailsResultTest,
    ::testing::Values(DetailsResultCase{"Back", DetailsEnd::Back, false, 0.0, kTypicalHomeRows},
                      DetailsResultCase{"ConnectionLost", DetailsEnd::ConnectionLost, true, 0.5,
                                        {"Meshel living room | Connected to Harbex | wlanStrengthLevel3"}},
                      DetailsResultCase{"Unpaired", DetailsEnd::Unpaired, true, 3.0,
                                        {"Meshel living room | Connected to Harbex | wlanStrengthLevel3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- refresh guards ---

TEST_F(ListTest, OneRequestForAppearingAndBecomingActiveTogetherAndNoneWhilePrevented) {
    launch();
    platform::Application::shared().postDidBecomeActive();
    ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>());
    env.fastForwardBy(kPush);
    EXPECT_EQ(topologyCalls(), 1u);

    // Becoming active while the landing is shown asks anew (through the activity screen).
    platform::Application::shared().postDidBecomeActive();
    EXPECT_TRUE(childIs<KSActivityViewController>());
    ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>(5));
    EXPECT_EQ(topologyCalls(), 2u);

    // While an extender's details run, nothing asks for the topology and the state stays.
    root()->setPreventTopologyRefresh(true);
    list()->viewModel->cancelRefreshingOfTopology();
    platform::Application::shared().postDidBecomeActive();
    env.fastForwardBy(4);
    EXPECT_EQ(landing()->viewModel->state(), KSMZSetupLandingStateNodes);
    EXPECT_EQ(topologyCalls(), 2u);
}

TEST_F(ListTest, ALandingLeftWhileLoadingAsksAgainWhenItReturnsAndSendsNothingMeanwhile) {
    launch();
    env.fastForwardBy(0.4);
    auto screen = landing();
    ASSERT_EQ(screen->viewModel->state(), KSMZSetupLandingStateLoading);
    // Covered before the waiting request went out: it is dropped and the landing can ask again.
    screen->viewWillDisappear(false);
    screen->viewDidDisappear(false);
    EXPECT_EQ(screen->viewModel->state(), KSMZSetupLandingStateNone);
    EXPECT_FALSE(screen->observesBecameActive());
    env.fastForwardBy(5);
    EXPECT_EQ(topologyCalls(), 0u);
    screen->viewWillAppear(false);
    screen->viewDidAppear(false);
    EXPECT_EQ(screen->viewModel->state(), KSMZSetupLandingStateLoading);
    ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>(5));
    EXPECT_EQ(topologyCalls(), 1u);
}

TEST_F(ListTest, TheBecameActiveObserverIsRegisteredOnceHoweverOftenTheLandingIsAboutToAppear) {
    showList();
    auto screen = landing();
    screen->viewWillAppear(false);
    screen->viewWillAppear(false);
    EXPECT_TRUE(screen->observesBecameActive());
    screen->viewWillDisappear(false);
    EXPECT_FALSE(screen->observesBecameActive());
    auto shown = list();
    // No observer is left behind: becoming active asks nothing of a landing that is not shown.
    platform::Application::shared().postDidBecomeActive();
    EXPECT_EQ(screen->viewModel->state(), KSMZSetupLandingStateNodes);
    env.fastForwardBy(2);
    EXPECT_EQ(list(), shown);
}

// --- the flow ends every way ---

enum class Exit { Back, SwipeBack, HostCancel };

struct EndCase {
    const char* name;
    const char* scenario;
    Exit exit;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndTest : public ExtenderFixture, public ::testing::WithParamInterface<EndCase> {
public:
    EndTest() : ExtenderFixture(GetParam().scenario) {}
};

TEST_P(EndTest, EndsOnceRestoresTheHostAndLeavesNothingPolling) {
    const auto& c = GetParam();
    auto gesture = nav->interactivePopGestureRecognizer();
    const bool gestureEnabled = gesture->isEnabled();
    launch();
    ASSERT_TRUE(env.runUntilAdvancing(
        [&] { return landing() && landing()->viewModel->state() > KSMZSetupLandingStateLoading; }, 60));
    env.fastForwardBy(kPush);
    std::weak_ptr<KSMZSetupLandingViewCoordinator> weakRoot = root();
    switch (c.exit) {
        case Exit::Back:
            ASSERT_TRUE(ui.tapBarItem("Back"));
            break;
        case Exit::SwipeBack:
            ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
            break;
        case Exit::HostCancel:
            client->cancelWLANSetup();
            break;
    }
    env.fastForwardBy(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(client->rootCoordinator(KSClientFlow::WLANSetup));
    EXPECT_FALSE(weakRoot.lock());
    EXPECT_FALSE(nav->delegate());
    EXPECT_EQ(gesture->isEnabled(), gestureEnabled);
    EXPECT_FALSE(gesture->delegate());
    const auto ended = sim.trafficMark();
    platform::Application::shared().postDidBecomeActive();
    env.fastForwardBy(30);
    EXPECT_EQ(sim.callsBegunSince(ended), std::vector<std::string>{});
    client->cancelWLANSetup();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, EndTest,
    ::testing::Values(EndCase{"BackFromTheList", "typical-home", Exit::Back},
                      EndCase{"SwipeFromTheList", "typical-home", Exit::SwipeBack},
                      EndCase{"CancelFromTheList", "typical-home", Exit::HostCancel},
                      EndCase{"BackFromTheIntro", "empty-home", Exit::Back},
                      EndCase{"SwipeFromTheIntro", "empty-home", Exit::SwipeBack},
                      EndCase{"CancelFromTheIntro", "empty-home", Exit::HostCancel},
                      EndCase{"SwipeFromTheError", "failing-gateway", Exit::SwipeBack},
                      EndCase{"BackFromTheError", "failing-gateway", Exit::Back}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListTest, TheHostsCancelWhileLoadingSendsNothingLater) {
    launch();
    client->cancelWLANSetup();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
    env.fastForwardBy(10);
    EXPECT_EQ(sim.requestCount(), 0u);
}

TEST_F(ListTest, SwipeBackAfterTheIntroGaveWayToTheListStillEndsTheFlow) {
    nlohmann::json saved;
    sim.updateHome([&](nlohmann::json& document) { saved = document["topology"]; });
    removeNode(kLivingRoom);
    removeNode(kOffice);
    launch();
    ASSERT_TRUE(waitFor<KSMeshelSetupViewController>());
    env.fastForwardBy(kPush);
    // Extenders come back (paired meanwhile); the landing asks again and shows the list.
    sim.updateHome([&](nlohmann::json& document) { document["topology"] = saved; });
    platform::Application::shared().postDidBecomeActive();
    ASSERT_TRUE(waitFor<KSMZTopologyNodesViewController>());
    env.fastForwardBy(kPush);
    ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
    env.fastForwardBy(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->topViewController(), home);
}

// --- rows of the list ---

struct IconCase {
    const char* name;
    const char* node;  // the node's JSON
    const char* image;  // "" for none
};
void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

class RowIconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(RowIconTest, ByActivityLinkTypeAndSignal) {
    auto node = KSTopologyNode::withDictionary(nlohmann::json::parse(GetParam().node));
    EXPECT_EQ(KSTopologyNodeDescriptor::nodeImageNameForNode(*node).value_or(""), GetParam().image);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, RowIconTest,
    ::testing::Values(
        IconCase{"Offline", R"({"Key":"m","Active":false,"InterfaceName":"eth1"})", "exclamationOrange"},
        IconCase{"NoLinkType", R"({"Key":"m","Active":true})", "meshel"},
        IconCase{"Ethernet", R"({"Key":"m","Active":true,"InterfaceName":"eth1"})", "ethernetBackhaul"},
        IconCase{"WiFiStrong", R"({"Key":"m","Active":true,"InterfaceName":"wl0","SignalStrength":-50})",
                 "wlanStrengthLevel3"},
        IconCase{"WiFiMedium", R"({"Key":"m","Active":true,"InterfaceName":"wl0","SignalStrength":-70})",
                 "wlanStrengthLevel2"},
        IconCase{"WiFiWeak", R"({"Key":"m","Active":true,"InterfaceName":"wl0","SignalStrength":-85})",
                 "wlanStrengthLevel1"},
        IconCase{"WiFiVeryWeak", R"({"Key":"m","Active":true,"InterfaceName":"wl0","SignalStrength":-95})",
                 "wlanStrengthLevel0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
