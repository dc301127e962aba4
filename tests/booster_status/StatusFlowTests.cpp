// The booster status table through the UI driver on the mock clock, against the simulated gateway: the 5 s
// refresh and what it shows, each tips screen with the landing's check held while it covers the landing, the
// connection-lost overlay that stops the polling, the offline tips restarting the installation, and leaving
// the screen with a refresh pending or running.
#include "StatusTestSupport.h"
#include "flows/booster/status/KSHXStatusTipsCoordinators.h"
#include "gatewaysim/Fault.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using namespace booster;
using gatewaysim::Fault;

namespace {

using StatusFlowTest = StatusFixture;

const char* const kGoodBooster =
    "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | image:mobileSignalStrength4 | "
    "image:wlanConnectionBottomLine";
const char* const kWeakBooster =
    "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | image:mobileSignalStrength2 | "
    "image:exclamationOrange | image:wlanConnectionBottomLine";
const char* const kGoodHarbex =
    "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | Wi-Fi | Wi-Fi signal: | Good | "
    "image:wlanStrengthLevel2";

void becomeActive() {
    platform::NotificationCenter::defaultCenter().post(platform::Application::kDidBecomeActiveNotification);
}

// The table asks the gateway 5 s after it came into view and every 5 s after each answer, and shows what it
// read: a weaker signal, then the offline rows (polling goes on), then the booster back.
TEST_F(StatusFlowTest, RefreshesEveryFiveSecondsAndShowsWhatItRead) {
    const double shown = launchToStatusTable();
    const auto screen = table();
    ASSERT_TRUE(screen);
    EXPECT_EQ(rows(), Lines({"image:antenna | Veltrona antenna | image:mobileConnectionLine", kGoodBooster, kGoodHarbex}));
    EXPECT_TRUE(ui.find("What the Skyrel's lights mean"));
    EXPECT_EQ(recorder->events, Lines({"state SkyrelStatus"}));

    sim.clearRequestLog();
    sim.changeBooster({{"bars", 2}});
    env.fastForwardTo(shown + 4.9);
    EXPECT_TRUE(callNames().empty());
    env.fastForwardTo(shown + 5.0);
    env.runUntilIdle();
    EXPECT_EQ(callNames(), refreshCalls());
    EXPECT_EQ(rows(), Lines({"image:antenna | Veltrona antenna | image:mobileConnectionLine", kWeakBooster, kGoodHarbex}));

    // Offline: the offline rows, and the refresh goes on (a check only, no links to read).
    sim.clearRequestLog();
    sim.changeBooster({{"active", false}});
    env.fastForwardBy(5.0);
    env.runUntilIdle();
    EXPECT_EQ(rows(), Lines({"image:antenna | Veltrona antenna", "image:skyrel | Skyrel | Offline", "image:harbexOrion | Harbex"}));
    EXPECT_EQ(callNames(), Lines({"NMC/WWAN:getWWanMode", "Devices:get"}));
    sim.changeBooster({{"active", true}, {"bars", 4}});
    env.fastForwardBy(5.0);
    env.runUntilIdle();
    EXPECT_EQ(rows(), Lines({"image:antenna | Veltrona antenna | image:mobileConnectionLine", kGoodBooster, kGoodHarbex}));

    // All the while the same table, reporting its state once: the landing never checked again.
    EXPECT_EQ(table(), screen);
    EXPECT_EQ(recorder->events, Lines({"state SkyrelStatus"}));
}

enum class Leave { Back, SwipeBack };

struct TipsCase {
    const char* name;
    json change;
    std::int64_t row;
    const char* action;  // reported in "SkyrelStatus" by the tap
    const char* title;   // of the tips screen
    const char* heading;
    const char* state;                 // the tips screen's analytics state
    std::vector<std::string> buttons;  // its bottom buttons
    Leave leave;
};

std::ostream& operator<<(std::ostream& out, const TipsCase& c) { return out << c.name; }

class StatusTipsTest : public StatusFixture, public ::testing::WithParamInterface<TipsCase> {};

// A weak (or offline) row opens its tips screen; while it covers the landing the landing's check is held, also
// when the landing comes back into view; leaving the tips lifts it, and the table's own refresh goes on.
TEST_P(StatusTipsTest, AWeakRowOpensItsTipsAndTheLandingCheckIsHeldUntilTheyFinish) {
    const auto& c = GetParam();
    sim.changeBooster(c.change);
    launchToStatusTable();
    const auto screen = table();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ui.tapRow(0, c.row)) << ui.lastFailure();
    EXPECT_TRUE(root()->preventConfigurationCheck());
    settle();
    EXPECT_EQ(ui.title(), c.title);
    EXPECT_TRUE(hasText(c.heading)) << this->screen();
    std::vector<std::string> buttons;
    for (const auto& b : ui.buttons()) buttons.push_back(b.text);
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(root()->childCoordinators().size(), 1u);

    // Covered: the table stopped polling, and becoming active starts no check.
    sim.clearRequestLog();
    becomeActive();
    env.fastForwardBy(12.0);
    EXPECT_TRUE(callNames().empty());

    if (c.leave == Leave::Back) {
        ASSERT_TRUE(ui.tapBarItem("Back"));
        // The landing comes back into view while the tips step still runs: no check.
        env.fastForwardBy(0.1);
        EXPECT_TRUE(root()->preventConfigurationCheck());
    } else {
        ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
    }
    settle();
    EXPECT_FALSE(root()->preventConfigurationCheck());
    EXPECT_TRUE(root()->childCoordinators().empty());
    EXPECT_EQ(ui.title(), "Skyrel booster");
    EXPECT_EQ(state(), KSHXLandingViewStateBoosterStatus);
    EXPECT_EQ(table(), screen);
    // The table polls again, 5 s after it came back.
    env.fastForwardBy(5.0);
    env.runUntilIdle();
    EXPECT_FALSE(callNames().empty());
    EXPECT_EQ(table(), screen);
    EXPECT_EQ(recorder->events, Lines({"state SkyrelStatus", std::string("action SkyrelStatus/") + c.action,
                                       std::string("state ") + c.state, "state SkyrelStatus"}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StatusTipsTest,
    ::testing::Values(
        TipsCase{"WeakSignal", {{"bars", 2}}, 1, "LTEConnectionQuality", "Mobile signal", "The mobile signal is weak",
                 "SkyrelStatus/LTEConnectionQuality", {}, Leave::Back},
        TipsCase{"WeakWiFiLink", {{"signal", -85}}, 2, "WLANConnectionQuality", "Wi-Fi link",
                 "The Wi-Fi link to your Harbex is weak", "SkyrelStatus/WLANConnectionQuality", {}, Leave::Back},
        TipsCase{"WeakWiFiLinkLeftBySwipe", {{"signal", -85}}, 2, "WLANConnectionQuality", "Wi-Fi link",
                 "The Wi-Fi link to your Harbex is weak", "SkyrelStatus/WLANConnectionQuality", {}, Leave::SwipeBack},
        TipsCase{"Offline", {{"active", false}}, 1, "OfflineTips", "Skyrel offline",
                 "Your Harbex cannot reach your Skyrel", "SkyrelStatus/OfflineTips", {"Restart the installation"},
                 Leave::Back}),
    [](const auto& info) { return std::string(info.param.name); });

// The offline tips restart the installation over their own screen; once the installation has ended (it has
// dismissed itself), the tips finish and go too, and the landing checks again.
TEST_F(StatusFlowTest, OfflineTipsRestartTheInstallationOverTheirScreenAndLeaveWithIt) {
    sim.changeBooster({{"active", false}});
    launchToStatusTable();
    ASSERT_TRUE(ui.tapRow(0, 1));
    settle();
    auto tips = std::dynamic_pointer_cast<KSHXOfflineTipsViewCoordinator>(root()->childCoordinators().front());
    ASSERT_TRUE(tips);
    // The main coordinator runs the installation; here a stand-in screen plays the wizard.
    std::shared_ptr<platform::ViewController> over;
    std::function<void()> installationEnded;
    auto wizard = std::make_shared<platform::ViewController>();
    wizard->setTitle("Installation");
    tips->runInstallationFlow = [&](const std::shared_ptr<platform::ViewController>& presenting, std::function<void()> done) {
        over = presenting;
        presenting->present(wizard, true);
        installationEnded = std::move(done);
    };
    ASSERT_TRUE(ui.tapButton("Restart the installation"));
    settle();
    EXPECT_EQ(over, tips->containerViewController);
    EXPECT_EQ(ui.title(), "Installation");
    EXPECT_TRUE(root()->preventConfigurationCheck());
    EXPECT_TRUE(reported("action SkyrelStatus/OfflineTips/RestartInstallation"));

    // The booster came back meanwhile; the wizard closes itself and says so.
    sim.changeBooster({{"active", true}});
    wizard->dismiss(true, [&] { installationEnded(); });
    settle();
    EXPECT_FALSE(root()->preventConfigurationCheck());
    EXPECT_TRUE(root()->childCoordinators().empty());
    EXPECT_EQ(nav->topViewController(), root()->swipeToBackViewController());
    ASSERT_TRUE(waitForState(KSHXLandingViewStateBoosterStatus));
    env.runUntilIdle();
    EXPECT_EQ(rows()[1], kGoodBooster);
}

struct LostCase {
    const char* name;
    std::function<void(gatewaysim::GatewaySimulator&)> breakIt;
};

std::ostream& operator<<(std::ostream& out, const LostCase& c) { return out << c.name; }

class ConnectionLostTest : public StatusFixture, public ::testing::WithParamInterface<LostCase> {};

// A refresh that fails, or finds the booster no longer up, raises the connection-lost overlay once and stops
// the polling; the landing's check is held until OK, which checks afresh and replaces the table.
TEST_P(ConnectionLostTest, TheOverlayStopsThePollingUntilItsOK) {
    const double shown = launchToStatusTable();
    const auto screen = table();
    GetParam().breakIt(sim);
    env.fastForwardTo(shown + 5.0);
    env.runUntilIdle();
    settle();
    EXPECT_TRUE(hasText("Connection lost")) << this->screen();
    EXPECT_TRUE(root()->preventConfigurationCheck());
    EXPECT_FALSE(screen->viewModel->refreshTimer());

    sim.clearRequestLog();
    becomeActive();
    env.fastForwardBy(30.0);
    EXPECT_TRUE(callNames().empty());
    EXPECT_EQ(table(), screen);

    sim.clearFaults();
    sim.changeBooster(boosterGoodSignal());
    ASSERT_TRUE(ui.tapButton("OK"));
    settle();
    EXPECT_FALSE(root()->preventConfigurationCheck());
    ASSERT_TRUE(waitForState(KSHXLandingViewStateBoosterStatus));
    env.runUntilIdle();
    EXPECT_NE(table(), screen);
    EXPECT_EQ(recorder->events, Lines({"state SkyrelStatus", "state SkyrelStatus/ConnectionLost",
                                       "action SkyrelStatus/ConnectionLost/OK", "state SkyrelStatus"}));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ConnectionLostTest,
    ::testing::Values(
        LostCase{"CheckFails", [](gatewaysim::GatewaySimulator& s) { s.injectFault(Fault::noStatus(100).on("NMC/WWAN:getWWanMode")); }},
        LostCase{"LinksCannotBeRead",
                 [](gatewaysim::GatewaySimulator& s) { s.injectFault(Fault::notJson(100).on("Devices.Device.HGW:topology")); }},
        LostCase{"BoosterNoLongerUp",
                 [](gatewaysim::GatewaySimulator& s) { s.changeBooster({{"mptcp", {{"Status", "Error"}}}}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaving the table (here: a screen pushed over the flow) cancels the pending refresh, and a refresh on its
// way changes nothing and arms nothing when its answer comes.
TEST_F(StatusFlowTest, LeavingTheTableCancelsThePendingAndTheRunningRefresh) {
    auto cover = std::make_shared<platform::ViewController>();
    for (const bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "refresh running" : "refresh pending");
        sim.changeBooster(boosterGoodSignal());
        const double shown = launchToStatusTable();
        const auto model = table()->viewModel;
        if (whileRunning) {
            sim.injectFault(Fault::delay(4.0).on("Devices.Device.HGW:topology"));
            sim.changeBooster({{"bars", 2}});
            env.fastForwardTo(shown + 5.0);
            ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 5));
            EXPECT_TRUE(model->operationToken());
        }
        nav->pushViewController(cover, false);
        env.runUntilIdle();
        EXPECT_FALSE(model->refreshTimer());
        sim.clearRequestLog();
        env.fastForwardBy(30.0);
        env.runUntilIdle();
        // A held answer may still arrive; nothing is asked after it and the table kept what it showed.
        for (const auto& call : callNames()) EXPECT_EQ(call, "Devices.Device.HGW:topology");
        EXPECT_FALSE(model->refreshTimer());
        EXPECT_EQ(model->boosterDetailsTableViewCellModel->mobileConnectionData->signalStrength(), 4u);
        nav->popViewController(false);
        client->cancelBoosterSetup();
        env.runUntilIdle();
        sim.clearFaults();
    }
    EXPECT_EQ(completions, 2);
}

}  // namespace

namespace {

// A back swipe started over the table and abandoned makes it disappear and appear again without going: the
// refresh it cancelled starts again, whether it was waiting for its 5 s or reading.
TEST_F(StatusFlowTest, AnAbandonedSwipeStartsTheRefreshAgain) {
    for (const bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "refresh running" : "refresh pending");
        sim.changeBooster(boosterGoodSignal());
        const double shown = launchToStatusTable();
        env.fastForwardBy(1.0);
        const auto screen = table();
        if (whileRunning) {
            sim.injectFault(Fault::delay(3.0).on("Devices.Device.HGW:topology"));
            env.fastForwardTo(shown + 5.0);
            ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 5));
        }
        ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
        settle();
        sim.changeBooster({{"bars", 2}});
        sim.clearRequestLog();
        env.fastForwardBy(12.0);
        env.runUntilIdle();
        EXPECT_EQ(table(), screen);
        EXPECT_EQ(rows(), Lines({"image:antenna | Veltrona antenna | image:mobileConnectionLine", kWeakBooster, kGoodHarbex}));
        EXPECT_TRUE(screen->viewModel->refreshTimer());
        client->cancelBoosterSetup();
        env.runUntilIdle();
        sim.clearFaults();
    }
    EXPECT_EQ(completions, 2);
}

}  // namespace
