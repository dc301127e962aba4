#include <gtest/gtest.h>

#include "extender_setup/ExtenderTestSupport.h"
#include "flows/extender_setup/KSMZTopologyNodesViewController.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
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

}  // namespace
