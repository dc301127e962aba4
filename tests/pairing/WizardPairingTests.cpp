#include <gtest/gtest.h>

#include "extender_setup/ExtenderTestSupport.h"
#include "flows/extender_setup/KSMZTopologyNodesViewController.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "flows/extender_setup/connection_test/KSConnectionTestViewController.h"
#include "flows/extender_setup/pairing/KSMZIdleTimerHold.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteViewController.h"
#include "pairing/PairingTestSupport.h"
#include "services/pairing/KSMZPairingListenerService.h"
#include "ui/KSViewControllerExtensions.h"

using namespace kestrune;

namespace {

constexpr double kModal = platform::kModalTransitionDuration;
constexpr double kPush = platform::kNavigationTransitionDuration;
constexpr const char* kEventsCall = "eventmanager:get_events";
constexpr const char* kTopologyCall = "Devices.Device.HGW:topology";
constexpr const char* kPhoneKey = "A4:50:46:11:22:34";

// The setup wizard from the landing's Add, with interactive pairing switched on by the gateway's firmware.
class WizardPairingTest : public extender::ExtenderFixture {
public:
    WizardPairingTest() : ExtenderFixture("typical-home") {
        // A firmware that supports interactive pairing on this model.
        client->updateGatewayCredentialsWithUserName(sim.credentials().username, sim.credentials().password, 1,
                                                     "10.01.14");
        // A Wi-Fi the configuration check finds nothing to mend in: WPS on, both bands alike and visible.
        sim.updateHome([](nlohmann::json& document) {
            auto& wifi = document["wifi"];
            wifi["WPSEnable"] = true;
            wifi["wlanvap"]["wl0"]["SSIDAdvertisementEnabled"] = true;
            wifi["wlanvap"]["wl1"] = wifi["wlanvap"]["wl0"];
        });
    }

    void setTimeline(const nlohmann::json& events) {
        sim.updateHome([&](nlohmann::json& document) { document["events"] = events; });
    }
    void tap(const std::string& what, double settle = kPush) {
        ASSERT_TRUE(ui.tapButton(what) || ui.tapBarItem(what)) << what << ": " << ui.lastFailure() << "\n" << screen();
        // A connection type choice first runs the Wi-Fi configuration check: its overlay comes and goes.
        if (what == "By Wi-Fi") settle += 2 * kModal + 0.2;
        env.fastForwardBy(settle);
    }
    /// From the landing to the pairing screen over Wi-Fi: the connection test measures the phone's own signal.
    void walkToPairing() {
        launch();
        ASSERT_TRUE(env.runUntilAdvancing([&] { return childIs<KSMeshelSetupViewController>() || list(); }, 60));
        env.fastForwardBy(kPush);
        ASSERT_TRUE(client->services()->session()->modernPairingFlow());
        tap("Add a Meshel", kModal);
        for (const char* step : {"Next", "Extend my Wi-Fi", "By Wi-Fi", "Next", "Start the test"}) tap(step);
        ASSERT_EQ(ui.title(), "Connection test");
        ASSERT_TRUE(env.runUntilAdvancing([&] { return showsText("Very good connection"); }, 10)) << screen();
        env.fastForwardBy(0.5);  // the buttons are handed over
        tap("Next");
        ASSERT_EQ(ui.title(), "Switch on");
        tap("The light blinks white");
        ASSERT_EQ(ui.title(), "Pairing");
        ASSERT_TRUE(ui.find("Start pairing"));  // the interactive screen, not the static one
    }
    /// A label of the screen in front holds `text`.
    bool showsText(const std::string& text) const {
        for (const auto& t : ui.texts())
            if (t.find(text) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<KSMZPairingListenerService> listener() const { return client->services()->mzPairingListener(); }
    bool waitForListenerState(std::uint64_t state, double maxSeconds = 60) {
        return env.runUntilAdvancing([&] { return listener()->state() == state; }, maxSeconds);
    }
    bool waitForText(const std::string& text, double maxSeconds = 60) {
        const bool found = env.runUntilAdvancing([&] { return showsText(text); }, maxSeconds);
        env.fastForwardBy(0.5);
        return found;
    }
    std::size_t polls() const {
        std::size_t n = 0;
        for (const auto& r : sim.requestLog())
            if (r.callName == kEventsCall) ++n;
        return n;
    }
    std::size_t subscriptions() const {
        std::size_t n = 0;
        for (const auto& r : sim.requestLog())
            if (r.callName == kEventsCall && r.json["parameters"].contains("events")) ++n;
        return n;
    }
    bool reported(const std::string& event) const {
        return std::find(recorder->events.begin(), recorder->events.end(), event) != recorder->events.end();
    }
    /// No channel request reaches the gateway over the next minute.
    void expectNoMorePolls() {
        const auto before = polls();
        env.fastForwardBy(60);
        EXPECT_EQ(polls(), before);
        EXPECT_EQ(listener()->operationQueue().operationCount(), 0u);
    }
    /// From the landing to the connection test's result (after Start the test).
    void walkToTheConnectionTest() {
        launch();
        ASSERT_TRUE(env.runUntilAdvancing([&] { return childIs<KSMeshelSetupViewController>() || list(); }, 60));
        env.fastForwardBy(kPush);
        tap("Add a Meshel", kModal);
        for (const char* step : {"Next", "Extend my Wi-Fi", "By Wi-Fi", "Next", "Start the test"}) tap(step);
        ASSERT_EQ(ui.title(), "Connection test");
        ASSERT_TRUE(env.runUntilAdvancing([&] { return testScreen() && testScreen()->state() > 0; }, 10)) << screen();
        env.fastForwardBy(0.5);  // the buttons are handed over
    }
    /// A screen a test keeps to look at after the flow has ended.
    std::shared_ptr<platform::ViewController> kept;
    /// The connection test screen in the wizard's stack.
    std::shared_ptr<KSConnectionTestViewController> testScreen() const {
        auto wizard = std::dynamic_pointer_cast<platform::NavigationController>(
            landing() ? landing()->presentedViewController() : nullptr);
        if (!wizard) return nullptr;
        for (const auto& screen : wizard->viewControllers()) {
            auto found = ks_childViewControllersOfType<KSConnectionTestViewController>(screen);
            if (!found.empty()) return found.front();
        }
        return nullptr;
    }
    /// The arrival time of the first call named `callName` at or after `since`; -1 when none came.
    double firstCallAt(const std::string& callName, double since) const {
        for (const auto& r : sim.requestLog())
            if (r.callName == callName && r.time >= since) return r.time;
        return -1;
    }
};

// The whole road: the gateway pairs a new extender, installation complete shows its name, and the landing lists it.
TEST_F(WizardPairingTest, SuccessfulPairingEndsOnInstallationCompleteWithTheExtendersName) {
    walkToPairing();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    tap("Start pairing", kModal);
    EXPECT_TRUE(showsText("Pairing your Meshel..."));
    ASSERT_TRUE(waitForText("Your Meshel is paired with your Harbex.", 40));
    tap("Next", kModal + kPush);  // the success overlay goes, installation complete is pushed
    ASSERT_EQ(ui.title(), "Installed");
    auto complete = ks_childViewControllersOfType<KSInstallationCompleteViewController>(ui.visibleScreen());
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete.front()->renameButton()->name(), std::optional<std::string>("Meshel hallway"));
    EXPECT_FALSE(ui.find("Back"));
    EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled());

    // The first subscription opened the one channel; every later poll carried its id.
    std::vector<gatewaysim::LoggedRequest> channel;
    for (const auto& r : sim.requestLog())
        if (r.callName == kEventsCall) channel.push_back(r);
    ASSERT_GE(channel.size(), 3u);
    EXPECT_TRUE(channel.front().json["parameters"].contains("events"));
    for (std::size_t i = 1; i < channel.size(); ++i) {
        EXPECT_FALSE(channel[i].json["parameters"].contains("events")) << i;
        EXPECT_NE(channel[i].json["parameters"]["channelid"], "0") << i;
    }

    tap("Done", kModal);
    EXPECT_FALSE(landing()->presentedViewController());
    EXPECT_FALSE(platform::Application::shared().isIdleTimerDisabled());
    EXPECT_EQ(KSMZIdleTimerHold::count(), 0);
    // Back on the landing, which reads the topology again: the new extender is listed.
    auto listed = [&] {
        for (const auto& row : rows())
            if (row.rfind("Meshel hallway |", 0) == 0) return true;
        return false;
    };
    ASSERT_TRUE(env.runUntilAdvancing(listed, 10)) << screen();
    expectNoMorePolls();
}

TEST_F(WizardPairingTest, FirstTimeoutListensAgainAndTheSecondRestartClosesTheWizard) {
    setTimeline({{"longPollSeconds", 10}, {"pairingTimelineReplays", true}, {"pairingTimeline",
                 {pairing::started(1), pairing::timedOut(4)}}});
    walkToPairing();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    tap("Start pairing", kModal);
    ASSERT_TRUE(waitForText("Pairing did not succeed", 10));
    EXPECT_TRUE(showsText("Bring it closer to your Harbex"));  // Wi-Fi was chosen
    tap("OK", kModal);
    EXPECT_EQ(subscriptions(), 2u);
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    tap("Start pairing", kModal);
    ASSERT_TRUE(waitForText("Your Meshel could not be paired again.", 10));
    tap("Restart installation", kModal);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return !landing()->presentedViewController(); }, 3));
    EXPECT_TRUE(root()->childCoordinators().empty());
    EXPECT_TRUE(reported("action MeshelInstallation/Pairing/PairingFailedRestart/RestartInstallation"));
    EXPECT_EQ(completions, 0);
    expectNoMorePolls();
}

TEST_F(WizardPairingTest, AFailingChannelShowsTheNetworkErrorAndOKListensAgain) {
    setTimeline({{"longPollSeconds", 10}, {"pairingTimeline", {pairing::started(1), pairing::closesChannels(8)}}});
    walkToPairing();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    tap("Start pairing", kModal);
    ASSERT_TRUE(waitForText("Something went wrong", 20));
    EXPECT_TRUE(showsText("The gateway did not answer. Try again."));
    EXPECT_TRUE(reported("state MeshelInstallation/Pairing/PairingFailedHarbex"));
    tap("OK", kModal);
    EXPECT_EQ(subscriptions(), 2u);
    EXPECT_EQ(ui.title(), "Pairing");
}

enum class Leave { Back, SwipeBack, StopInstallation, HostCancel };

struct LeaveRow {
    const char* name;
    Leave how;
    const char* titleAfter;  // null: the host's screen
};
void PrintTo(const LeaveRow& c, std::ostream* os) { *os << c.name; }

class WizardPairingLeaveTest : public WizardPairingTest, public ::testing::WithParamInterface<LeaveRow> {};

// However the pairing screen is left, the long poll ends and the phone may lock again.
TEST_P(WizardPairingLeaveTest, LeavingThePairingScreenStopsTheLongPoll) {
    const auto& row = GetParam();
    walkToPairing();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    // The poll that follows the answer reaches the gateway and is held there; every later poll would be news.
    env.runUntilIdle();
    EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled());
    switch (row.how) {
        case Leave::Back:
            tap("Back");
            break;
        case Leave::SwipeBack:
            ASSERT_TRUE(ui.swipeBack(true));
            env.fastForwardBy(kPush);
            break;
        case Leave::StopInstallation:
            tap("Cancel", kModal);
            tap("Stop installation", 3.0);
            break;
        case Leave::HostCancel:
            client->cancelWLANSetup();
            env.fastForwardBy(1.0);
            break;
    }
    if (row.titleAfter) {
        EXPECT_EQ(ui.title(), row.titleAfter);
    } else {
        EXPECT_EQ(nav->topViewController(), home);
        EXPECT_EQ(completions, 1);
    }
    EXPECT_FALSE(platform::Application::shared().isIdleTimerDisabled());
    expectNoMorePolls();
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, WizardPairingLeaveTest,
                         ::testing::Values(LeaveRow{"Back", Leave::Back, "Switch on"},
                                           LeaveRow{"SwipeBack", Leave::SwipeBack, "Switch on"},
                                           LeaveRow{"StopInstallation", Leave::StopInstallation, "Meshel Wi-Fi extenders"},
                                           LeaveRow{"HostCancel", Leave::HostCancel, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// The connection test in the chain: Retry measures again, Continue goes on to switch-on, and leaving while it
// measures shows no result.
TEST_F(WizardPairingTest, ConnectionTestRetryContinueAndLeavingWhileMeasuring) {
    launch();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return childIs<KSMeshelSetupViewController>() || list(); }, 60));
    env.fastForwardBy(kPush);
    tap("Add a Meshel", kModal);
    for (const char* step : {"Next", "Extend my Wi-Fi", "By Wi-Fi", "Next", "Start the test"}) tap(step);
    ASSERT_TRUE(waitForText("Very good connection", 10));
    EXPECT_TRUE(showsText("Very good connection"));
    tap("Restart test");
    EXPECT_TRUE(reported("action MeshelInstallation/ConnectWlan/ConnectionExcellent/Retry"));
    ASSERT_TRUE(ui.find("Testing..."));
    EXPECT_FALSE(ui.find("Testing...")->enabled);
    ASSERT_TRUE(waitForText("Very good connection", 10));
    tap("Next");
    EXPECT_EQ(ui.title(), "Switch on");
    EXPECT_TRUE(reported("action MeshelInstallation/ConnectWlan/ConnectionExcellent/Continue"));

    // Back to the test, which measures again; Back while it measures returns to the intro with no result.
    recorder->events.clear();
    tap("Back");
    EXPECT_EQ(ui.title(), "Connection test");
    EXPECT_TRUE(ui.find("Testing..."));
    tap("Back");
    EXPECT_TRUE(ui.find("Start the test"));
    env.fastForwardBy(5);
    EXPECT_TRUE(ui.find("Start the test"));
    EXPECT_FALSE(reported("state MeshelInstallation/ConnectWlan/ConnectionExcellent"));
}

// --- the host's cancel: nothing of the flow runs once the host has been told ---

// What the user did just before the host's cancel; `check` looks at what is left afterwards.
struct EndRow {
    const char* name;
    std::function<void(WizardPairingTest&)> before;
    std::function<void(WizardPairingTest&)> check;
};
void PrintTo(const EndRow& c, std::ostream* os) { *os << c.name; }

class WizardHostCancelTest : public WizardPairingTest, public ::testing::WithParamInterface<EndRow> {};

TEST_P(WizardHostCancelTest, NothingOfTheFlowRunsAfterTheEnd) {
    const auto& row = GetParam();
    row.before(*this);
    if (HasFatalFailure()) return;
    std::weak_ptr<KSMZSetupLandingViewCoordinator> weakRoot = root();
    const auto landingScreen = landing();
    ASSERT_EQ(landingScreen->viewModel->state(), KSMZSetupLandingStateNodes);
    // The host's completion comes once; from then on nothing reaches the host or the gateway.
    std::size_t eventsWhenTold = 0;
    gatewaysim::GatewaySimulator::TrafficMark whenTold;
    client->cancelWLANSetup();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return completions == 1; }, 5));
    eventsWhenTold = recorder->events.size();
    whenTold = sim.trafficMark();
    env.fastForwardBy(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_FALSE(weakRoot.lock()) << "the flow's coordinators are gone";
    EXPECT_EQ(recorder->events.size(), eventsWhenTold)
        << ::testing::PrintToString(std::vector<std::string>(recorder->events.begin() + eventsWhenTold,
                                                             recorder->events.end()));
    EXPECT_EQ(sim.callsBegunSince(whenTold), std::vector<std::string>{});
    // Uncovered by the teardown's dismissal, the landing of the ended flow asked for nothing.
    EXPECT_EQ(landingScreen->viewModel->state(), KSMZSetupLandingStateNodes);
    row.check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, WizardHostCancelTest,
    ::testing::Values(
        // The wizard is still sliding in.
        EndRow{"DuringThePushOfTheWizard",
               [](WizardPairingTest& t) {
                   t.launch();
                   ASSERT_TRUE(t.env.runUntilAdvancing([&] { return t.list() != nullptr; }, 60));
                   t.env.fastForwardBy(kPush);
                   ASSERT_TRUE(t.ui.tapButton("Add a Meshel")) << t.ui.lastFailure();
               },
               [](WizardPairingTest&) {}},
        // Back to the connection test by a swipe: it must not measure again for a flow that has ended.
        EndRow{"RightAfterASwipeBackToTheConnectionTest",
               [](WizardPairingTest& t) {
                   t.walkToTheConnectionTest();
                   if (::testing::Test::HasFatalFailure()) return;
                   t.tap("Next");
                   ASSERT_EQ(t.ui.title(), "Switch on");
                   t.kept = t.testScreen();
                   ASSERT_TRUE(t.ui.swipeBack(true)) << t.ui.lastFailure();
               },
               [](WizardPairingTest& t) {
                   auto test = std::static_pointer_cast<KSConnectionTestViewController>(t.kept);
                   EXPECT_FALSE(test->isTesting());
                   EXPECT_EQ(test->state(), KSConnectionTestStateVeryGood) << "no new test was started";
               }},
        // Try again on the error overlay runs once the overlay has hidden, after the cancel.
        EndRow{"RightAfterTryAgainOnTheConnectionTestsError",
               [](WizardPairingTest& t) {
                   t.sim.updateHome([](nlohmann::json& document) {
                       std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& node) {
                           if (!node.is_object()) return;
                           if (node.value("Key", "") == kPhoneKey) node.erase("SignalStrength");
                           if (node.contains("Children"))
                               for (auto& child : node["Children"]) strip(child);
                       };
                       strip(document["topology"]);
                   });
                   t.walkToTheConnectionTest();
                   if (::testing::Test::HasFatalFailure()) return;
                   ASSERT_TRUE(t.showsText("Something went wrong")) << t.screen();
                   t.env.fastForwardBy(kModal);  // the overlay has come in
                   t.kept = t.testScreen();
                   ASSERT_TRUE(t.ui.tapButton("Try again")) << t.ui.lastFailure();
               },
               [](WizardPairingTest& t) {
                   auto test = std::static_pointer_cast<KSConnectionTestViewController>(t.kept);
                   EXPECT_FALSE(test->isTesting());
                   EXPECT_EQ(test->state(), KSConnectionTestStateNoResult) << "no new test was started";
               }},
        // OK on a pairing time-out listens again once the overlay has hidden, after the cancel.
        EndRow{"RightAfterOKOnAPairingTimeout",
               [](WizardPairingTest& t) {
                   t.setTimeline({{"longPollSeconds", 10}, {"pairingTimeline", {pairing::started(1), pairing::timedOut(4)}}});
                   t.walkToPairing();
                   if (::testing::Test::HasFatalFailure()) return;
                   ASSERT_TRUE(t.waitForListenerState(KSMZPairingServiceStatePairing));
                   t.tap("Start pairing", kModal);
                   ASSERT_TRUE(t.waitForText("Pairing did not succeed", 10));
                   ASSERT_TRUE(t.ui.tapButton("OK")) << t.ui.lastFailure();
               },
               [](WizardPairingTest& t) {
                   EXPECT_EQ(t.listener()->state(), KSMZPairingServiceStateTimeout) << "listening was not started again";
                   EXPECT_EQ(t.listener()->operationQueue().operationCount(), 0u);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- leaving the pairing frees the gateway at once ---

// The long poll is held by the gateway when the pairing screen is left: the next call goes out at once instead of
// waiting behind the poll for the rest of its 15 s.
enum class Free { StopInstallation, Back, HostCancel };

struct FreeRow {
    const char* name;
    Free how;
};
void PrintTo(const FreeRow& c, std::ostream* os) { *os << c.name; }

class WizardPairingFreesTheGatewayTest : public WizardPairingTest, public ::testing::WithParamInterface<FreeRow> {};

TEST_P(WizardPairingFreesTheGatewayTest, TheNextCallLeavesAtOnce) {
    setTimeline({{"longPollSeconds", 15}, {"pairingTimeline", {pairing::started(1)}}});
    walkToPairing();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    env.runUntilIdle();
    env.fastForwardBy(2.0);
    ASSERT_EQ(sim.heldRequestCount(), 1) << "the long poll is held";
    double asked = -1;  // when the next call was asked for
    std::string next;
    switch (GetParam().how) {
        case Free::StopInstallation:
            // The wizard closes and the landing, shown again, asks for the topology after its 0.5 s wait.
            tap("Cancel", kModal);
            ASSERT_TRUE(ui.tapButton("Stop installation")) << ui.lastFailure();
            ASSERT_TRUE(env.runUntilAdvancing(
                [&] { return landing()->viewModel->state() == KSMZSetupLandingStateLoading; }, 5));
            asked = platform::Clock::now() + KSMZSetupLandingViewModel::kShortDelay;
            next = kTopologyCall;
            break;
        case Free::Back:
            // Back, then into pairing again: the new screen subscribes to the channel as it loads.
            tap("Back");
            ASSERT_EQ(ui.title(), "Switch on");
            asked = platform::Clock::now();
            ASSERT_TRUE(ui.tapButton("The light blinks white")) << ui.lastFailure();
            next = kEventsCall;
            break;
        case Free::HostCancel:
            // The host asks for the extenders' information right after its cancel.
            client->cancelWLANSetup();
            env.runUntilIdle();
            asked = platform::Clock::now();
            client->checkMeshelInfoWithCompletionHandler([](const std::vector<KSMeshelInfo>&) {});
            next = kTopologyCall;
            break;
    }
    env.fastForwardBy(5.0);
    const double arrived = firstCallAt(next, asked);
    ASSERT_GE(arrived, 0) << next << " did not reach the gateway within 5 s";
    EXPECT_LT(arrived - asked, 0.5) << next;
}

INSTANTIATE_TEST_SUITE_P(WaysOut, WizardPairingFreesTheGatewayTest,
                         ::testing::Values(FreeRow{"StopInstallation", Free::StopInstallation},
                                           FreeRow{"Back", Free::Back}, FreeRow{"HostCancel", Free::HostCancel}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
