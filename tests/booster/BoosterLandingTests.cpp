// The booster flow's landing through the UI driver on the mock clock: each landing state from a gateway
// condition, the 1.0 s wait, the error screens' buttons, the intro with the remote-access warning, the checks
// on coming back and on returning to the foreground, the suppression, and every way the flow ends.
#include "BoosterTestSupport.h"
#include "flows/booster/KSHXIntroViewController.h"
#include "flows/booster/KSHXLandingErrorViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/SafariViewController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "ui/KSContainerViewController.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using namespace booster;
using gatewaysim::Fault;

namespace {

using Lines = std::vector<std::string>;

enum class Fails { Nothing, NoStatusAnswer, Refused, DroppedConnections, OffWiFi };

// One gateway condition and what the landing must show for it; the title is checked on screen for
// every case, and for error screens also against the controller's errorTitle.
struct LandingCase {
    const char* name;
    json change;
    Fails fails;
    KSHXLandingViewState state;
    const char* title;           // the error screen's title or the intro's title
    const char* secondButton;    // the error screen's second button, "" when hidden
    const char* analyticsState;  // reported once the child screen has appeared
    // Read only by the Refused branch, which passes it to the fault's on(); the other rows leave
    // it null.
    const char* refusedCall = nullptr;  // Fails::Refused: the read the gateway refuses
};

// Lets gtest print a failing parameter by its case name.
std::ostream& operator<<(std::ostream& out, const LandingCase& c) { return out << c.name; }

class BoosterLandingStateTest : public BoosterFixture, public ::testing::WithParamInterface<LandingCase> {};

// The case's change is applied before launch and its fault injected, so the landing's first check
// already sees the condition; the test then waits for the expected state and lets one more second
// pass, because the analytics state is reported only once the child screen has appeared.
TEST_P(BoosterLandingStateTest, GatewayConditionShowsItsScreen) {
    const auto& c = GetParam();
    sim.changeBooster(c.change);
    switch (c.fails) {
        case Fails::Nothing: break;
        case Fails::NoStatusAnswer: sim.injectFault(Fault::noStatus(100).on("NMC/WWAN:getWWanMode")); break;
        case Fails::Refused: sim.injectFault(Fault::httpStatus(200, 100).withJsonBody().on(c.refusedCall)); break;
        case Fails::DroppedConnections: sim.injectFault(Fault::dropConnection(100).on("NMC/WWAN:getWWanMode")); break;
        case Fails::OffWiFi:
            // The device is put on a cellular-only network and every connection, the login
            // included, is dropped; the landing reads this as being off the home Wi-Fi rather than
            // as a network error.
            platform::SimulatedNetwork::cellularOnly({"127.0.0.1"});
            sim.injectFault(Fault::dropConnection(100).includingLogin());
            break;
    }
    launch();
    ASSERT_TRUE(waitForState(c.state, 120)) << stringFromKSHXLandingViewState(state());
    env.fastForwardBy(1.0);
    // The intro is shown inside a KSContainerViewController with its two buttons, every other
    // state inside a KSHXLandingErrorViewController.
    if (c.state == KSHXLandingViewStateIntro) {
        auto container = std::dynamic_pointer_cast<KSContainerViewController>(child());
        ASSERT_TRUE(container);
        EXPECT_TRUE(hasText(c.title)) << screen();
        EXPECT_TRUE(ui.find("Install a Skyrel"));
        EXPECT_TRUE(ui.find("Discover Skyrel"));
    } else {
        auto error = std::dynamic_pointer_cast<KSHXLandingErrorViewController>(child());
        ASSERT_TRUE(error) << screen();
        EXPECT_EQ(error->errorTitle(), std::optional<std::string>(c.title));
        EXPECT_TRUE(hasText(c.title)) << screen();
        // An empty secondButton means the second button is hidden: its hidden constraint is then
        // active and the screen shows one button instead of two.
        const bool hasSecond = std::string(c.secondButton) != "";
        EXPECT_EQ(error->secondaryButtonHiddenConstraint()->isActive(), !hasSecond);
        EXPECT_EQ(ui.buttons().size(), hasSecond ? 2u : 1u) << screen();
        if (hasSecond) {
            EXPECT_TRUE(ui.find(c.secondButton));
        }
    }
    EXPECT_EQ(ui.title(), "Skyrel booster");
    // Exactly one event is expected, the state line, since no button is tapped in this test.
    EXPECT_EQ(recorder->events, Lines({std::string("state ") + c.analyticsState}));
}

INSTANTIATE_TEST_SUITE_P(
    States, BoosterLandingStateTest,
    ::testing::Values(
        LandingCase{"NotInstalledShowsTheIntro", boosterNotInstalled(), Fails::Nothing, KSHXLandingViewStateIntro,
                    "Improve your internet speed", "", "SkyrelInstallation"},
        LandingCase{"AbsentInMPTCPModeShowsTheIntro", {{"present", false}}, Fails::Nothing, KSHXLandingViewStateIntro,
                    "Improve your internet speed", "", "SkyrelInstallation"},
        LandingCase{"NotSupported", {{"wwanMode", "Disable"}}, Fails::Nothing, KSHXLandingViewStateNotSupported,
                    "Skyrel not supported", "", "SkyrelErrorNotSupported"},
        LandingCase{"ServiceUnavailable", {{"mptcp", {{"Enable", false}}}}, Fails::Nothing,
                    KSHXLandingViewStateServiceUnavailable, "Service unavailable", "", "SkyrelErrorServiceUnavailable"},
        LandingCase{"UnreadableAnswerShowsServiceUnavailable", json::object(), Fails::NoStatusAnswer,
                    KSHXLandingViewStateError, "Service unavailable", "", "SkyrelErrorServiceUnavailable"},
        // The gateway's refusal of any read of the check is an error, not a booster state.
        LandingCase{"RefusedWWANModeShowsServiceUnavailable", json::object(), Fails::Refused, KSHXLandingViewStateError,
                    "Service unavailable", "", "SkyrelErrorServiceUnavailable", "NMC/WWAN:getWWanMode"},
        LandingCase{"RefusedPresenceShowsServiceUnavailable", json::object(), Fails::Refused, KSHXLandingViewStateError,
                    "Service unavailable", "", "SkyrelErrorServiceUnavailable", "Devices:get"},
        LandingCase{"RefusedMultipathTCPShowsServiceUnavailable", json::object(), Fails::Refused,
                    KSHXLandingViewStateError, "Service unavailable", "", "SkyrelErrorServiceUnavailable",
                    "MultipathTCP:get"},
        LandingCase{"RefusedDeviceInfoShowsServiceUnavailable", json::object(), Fails::Refused,
                    KSHXLandingViewStateError, "Service unavailable", "", "SkyrelErrorServiceUnavailable",
                    "NetWWAN/Device/wwan:getResults"},
        LandingCase{"NetworkErrorShowsNoInternet", json::object(), Fails::DroppedConnections,
                    KSHXLandingViewStateNoInternet, "Connection failed", "Open settings", "SkyrelErrorNoInternet"},
        LandingCase{"OffTheHomeWiFi", json::object(), Fails::OffWiFi, KSHXLandingViewStateNotConnectedToWLAN,
                    "Not connected to your Wi-Fi", "Open settings", "SkyrelErrorNotConnectedToWLAN"}),
    [](const auto& info) { return std::string(info.param.name); });

using BoosterLandingTest = BoosterFixture;

// With the booster up the landing fetches its two links and moves to the status state; an offline booster
// goes there without links.
TEST_F(BoosterLandingTest, BoosterUpOrOfflineReachesTheStatusState) {
    // links says whether the landing fetches the mobile and home connection data; mobileStatus is
    // the status the mobile data must report when it does.
    struct Case {
        const char* name;
        json change;
        bool links;
        std::uint64_t mobileStatus;
    };
    for (const auto& c : std::vector<Case>{{"GoodSignal", boosterGoodSignal(), true, 1},
                                           {"MobileDown", {{"cellular", "Down"}}, true, 0},
                                           {"Offline", {{"active", false}}, false, 0}}) {
        SCOPED_TRACE(c.name);
        // Resetting to the good signal first makes each row's change apply on top of a known
        // booster instead of on the previous row's.
        sim.changeBooster(boosterGoodSignal());
        sim.changeBooster(c.change);
        // Clearing the log lets callNames().back() see this launch's last call, the topology read
        // that ends the link fetch.
        sim.clearRequestLog();
        launch();
        ASSERT_TRUE(waitForState(KSHXLandingViewStateBoosterStatus));
        auto m = model();
        EXPECT_EQ(m->mobileConnectionData != nullptr, c.links);
        EXPECT_EQ(m->homeConnectionData != nullptr, c.links);
        if (c.links) {
            EXPECT_EQ(m->mobileConnectionData->status(), c.mobileStatus);
            EXPECT_EQ(m->homeConnectionData->lanIPAddress(), std::optional<std::string>("192.168.1.45"));
            EXPECT_EQ(callNames().back(), "Devices.Device.HGW:topology");
        }
        // Each row ends the flow before the next launch, so three rows give three completions.
        client->cancelBoosterSetup();
        env.runUntilIdle();
    }
    EXPECT_EQ(completions, 3);
}

// Nothing is sent at 0.9 s; by 1.1 s the check has run and, for a booster that is not installed,
// stops after the WWAN mode and device reads.
TEST_F(BoosterLandingTest, TheCheckStartsOneSecondAfterTheActivityScreen) {
    sim.changeBooster(boosterNotInstalled());
    launch();
    EXPECT_EQ(state(), KSHXLandingViewStateChecking);
    EXPECT_TRUE(childIs<KSActivityViewController>());
    env.fastForwardBy(0.9);
    EXPECT_TRUE(callNames().empty());
    env.fastForwardBy(0.2);
    ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
    EXPECT_EQ(callNames(), Lines({"NMC/WWAN:getWWanMode", "Devices:get"}));
}

TEST_F(BoosterLandingTest, ErrorScreenButtonsRetryOpenSettingsAndOpenTheirPages) {
    // Dropping the WWAN mode read's connections leads the landing to the no-internet error screen,
    // whose buttons are tapped below.
    sim.injectFault(Fault::dropConnection(100).on("NMC/WWAN:getWWanMode"));
    sim.changeBooster(boosterNotInstalled());
    launch();
    ASSERT_TRUE(waitForState(KSHXLandingViewStateNoInternet, 120));
    env.fastForwardBy(1.0);
    ASSERT_TRUE(ui.tapButton("Open settings"));
    EXPECT_EQ(platform::Application::shared().openedURLs(), Lines({"app-settings:"}));
    // The faults are cleared before Try again so that the retried check reaches the intro.
    sim.clearFaults();
    ASSERT_TRUE(ui.tapButton("Try again"));
    EXPECT_EQ(state(), KSHXLandingViewStateChecking);
    ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
    env.fastForwardBy(1.0);

    // Discover opens its page over the landing; its Done closes it and the landing checks again.
    ASSERT_TRUE(ui.tapButton("Discover Skyrel"));
    env.fastForwardBy(1.0);
    auto page = std::dynamic_pointer_cast<platform::SafariViewController>(ui.visibleScreen());
    ASSERT_TRUE(page) << screen();
    EXPECT_EQ(page->url(), "https://help.kestrune.example/skyrel/discover");
    // The open page is held by one child coordinator, which is removed once the page's Done runs.
    EXPECT_EQ(root()->childCoordinators().size(), 1u);
    page->userDone();
    env.fastForwardBy(1.0);
    EXPECT_TRUE(root()->childCoordinators().empty());
    ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));

    // Not supported: Check availability opens the availability page.
    sim.changeBooster({{"wwanMode", "Disable"}, {"present", true}, {"active", true}});
    // Becoming active makes the landing in view check again, which picks up the not-supported
    // booster set just above.
    platform::NotificationCenter::defaultCenter().post(platform::Application::kDidBecomeActiveNotification);
    ASSERT_TRUE(waitForState(KSHXLandingViewStateNotSupported));
    env.fastForwardBy(1.0);
    ASSERT_TRUE(ui.tapButton("Check availability"));
    env.fastForwardBy(1.0);
    page = std::dynamic_pointer_cast<platform::SafariViewController>(ui.visibleScreen());
    ASSERT_TRUE(page) << screen();
    EXPECT_EQ(page->url(), "https://help.kestrune.example/skyrel/availability");

    // Every screen and button of the walk is reported in order, each state once its screen
    // appeared and each action when its button was tapped.
    EXPECT_EQ(recorder->events,
              Lines({"state SkyrelErrorNoInternet", "action SkyrelErrorNoInternet/OpenSystemSettings",
                     "action SkyrelErrorNoInternet/Retry", "state SkyrelInstallation",
                     "action SkyrelInstallation/Discover", "state SkyrelErrorNotSupported",
                     "action SkyrelErrorNotSupported/CheckAvailability"}));
}

TEST_F(BoosterLandingTest, RemoteAccessWarningGuardsAdd) {
    sim.changeBooster(boosterNotInstalled());
    // With remote set, Install shows the away-from-home warning instead of the installation
    // wizard.
    delegate->remote = true;
    launch();
    ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
    env.fastForwardBy(1.0);
    ASSERT_TRUE(ui.tapButton("Install a Skyrel"));
    env.fastForwardBy(1.0);
    EXPECT_TRUE(hasText("You are away from home")) << screen();
    EXPECT_EQ(root()->childCoordinators().size(), 1u);
    // The warning offers only OK; tapping it removes its coordinator and leaves nothing presented.
    EXPECT_FALSE(ui.find("Cancel"));
    ASSERT_TRUE(ui.tapButton("OK"));
    env.fastForwardBy(1.0);
    EXPECT_TRUE(root()->childCoordinators().empty());
    EXPECT_FALSE(nav->presentedViewController());
    // The landing stayed in view under the warning: no new check, the intro is still there.
    EXPECT_EQ(state(), KSHXLandingViewStateIntro);
    EXPECT_TRUE(ui.find("Install a Skyrel"));
    EXPECT_EQ(recorder->events,
              Lines({"state SkyrelInstallation", "action SkyrelInstallation/Install",
                     "state MeshelInstallation/RemoteWarning", "action MeshelInstallation/RemoteWarning/OK"}));
}

// The landing checks when it comes back into view and when the application becomes active while it is in
// view; not while it is covered, and not while the coordinator suppresses the check.
TEST_F(BoosterLandingTest, ChecksOnComingBackAndOnBecomingActiveOnlyWhileInView) {
    sim.changeBooster(boosterNotInstalled());
    launch();
    ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
    EXPECT_TRUE(landing()->isObservingBecameActive());
    platform::NotificationCenter::defaultCenter().post(platform::Application::kDidBecomeActiveNotification);
    EXPECT_EQ(state(), KSHXLandingViewStateChecking);
    ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));

    // Covered by a pushed screen: no observer, no check.
    auto cover = std::make_shared<platform::ViewController>();
    cover->setTitle("Cover");
    nav->pushViewController(cover, false);
    env.runUntilIdle();
    EXPECT_FALSE(landing()->isObservingBecameActive());
    sim.clearRequestLog();
    platform::NotificationCenter::defaultCenter().post(platform::Application::kDidBecomeActiveNotification);
    env.fastForwardBy(5.0);
    EXPECT_TRUE(callNames().empty());
    EXPECT_EQ(state(), KSHXLandingViewStateIntro);

    // Back in view: a fresh check.
    nav->popViewController(false);
    env.runUntilIdle();
    EXPECT_EQ(state(), KSHXLandingViewStateChecking);
    ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
    EXPECT_FALSE(callNames().empty());

    // Suppressed: a check request changes nothing.
    root()->setPreventConfigurationCheck(true);
    sim.clearRequestLog();
    platform::NotificationCenter::defaultCenter().post(platform::Application::kDidBecomeActiveNotification);
    env.fastForwardBy(5.0);
    EXPECT_EQ(state(), KSHXLandingViewStateIntro);
    EXPECT_TRUE(callNames().empty());
}

// A check the landing cancelled (it went out of view) changes nothing when its answer comes late, whether it
// was cancelled during its 1.0 s wait or while its first read was on the way.
TEST_F(BoosterLandingTest, ACancelledCheckChangesNothingWhenItsAnswerComesLate) {
    sim.changeBooster(boosterNotInstalled());
    auto cover = std::make_shared<platform::ViewController>();
    // Two passes: the first covers the landing during its 1.0 s wait, the second while its first
    // read is held by the gateway.
    for (const bool duringTheWait : {true, false}) {
        SCOPED_TRACE(duringTheWait ? "cancelled during the wait" : "cancelled during the read");
        launch();
        ASSERT_EQ(state(), KSHXLandingViewStateChecking);
        if (!duringTheWait) {
            // The 8.0 s delay holds the read on the way; the test waits until the gateway holds it
            // before covering the landing.
            sim.injectFault(Fault::delay(8.0).on("NMC/WWAN:getWWanMode"));
            ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 5));
        }
        // The log is cleared after the held read was sent, so only calls made after the
        // cancellation are counted.
        sim.clearRequestLog();
        nav->pushViewController(cover, false);  // the landing goes out of view and cancels
        env.runUntilIdle();
        // Fifteen seconds outlast the 8.0 s delay, so the held answer does arrive; the landing
        // must still show its activity screen and send no follow-up read.
        env.fastForwardBy(15.0);
        EXPECT_EQ(state(), KSHXLandingViewStateChecking);
        EXPECT_TRUE(childIs<KSActivityViewController>());
        // During the wait nothing is sent; a read on the way is answered, and nothing follows it.
        EXPECT_TRUE(callNames().empty());
        // Each pass ends the flow, so two passes give two completions.
        client->cancelBoosterSetup();
        env.runUntilIdle();
    }
    EXPECT_EQ(completions, 2);
}

TEST_F(BoosterLandingTest, ConnectionLostOverlaySuppressesTheCheckUntilItsOK) {
    launch();
    ASSERT_TRUE(waitForState(KSHXLandingViewStateBoosterStatus));
    env.fastForwardBy(1.0);
    // Earlier events are dropped so that only the overlay's and the following check's reports are
    // compared below.
    recorder->events.clear();
    root()->showBoosterStatusError();
    env.fastForwardBy(1.0);
    // Showing the overlay sets the coordinator's suppression, so the became-active notification
    // posted next leaves the status state unchanged.
    EXPECT_TRUE(root()->preventConfigurationCheck());
    EXPECT_TRUE(hasText("Connection lost")) << screen();
    platform::NotificationCenter::defaultCenter().post(platform::Application::kDidBecomeActiveNotification);
    EXPECT_EQ(state(), KSHXLandingViewStateBoosterStatus);
    // The booster is changed before OK, so the check that OK triggers ends on the intro.
    sim.changeBooster(boosterNotInstalled());
    ASSERT_TRUE(ui.tapButton("OK"));
    env.fastForwardBy(0.5);  // the overlay is hidden before its action runs
    EXPECT_FALSE(root()->preventConfigurationCheck());
    EXPECT_EQ(state(), KSHXLandingViewStateChecking);
    ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
    env.fastForwardBy(1.0);
    EXPECT_TRUE(root()->childCoordinators().empty());
    EXPECT_EQ(recorder->events, Lines({"state SkyrelStatus/ConnectionLost", "action SkyrelStatus/ConnectionLost/OK",
                                       "state SkyrelInstallation"}));
}

// The ways the flow can end: the bar's Back, a completed back swipe, and the host's cancel after
// the answer, during the 1.0 s wait or while a read is held.
enum class End { Back, SwipeBack, HostCancel, HostCancelDuringTheWait, HostCancelDuringTheRead };

struct EndCase {
    const char* name;
    End end;
};

std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.name; }

class BoosterEndTest : public BoosterFixture, public ::testing::WithParamInterface<EndCase> {};

// Whatever ends it, the flow must report its end once, return to the host's home screen, drop its
// root coordinator and send nothing afterwards.
TEST_P(BoosterEndTest, TheFlowEndsOnceAndLeavesNothingRunning) {
    sim.changeBooster(boosterNotInstalled());
    launch();
    switch (GetParam().end) {
        case End::Back:
            ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
            env.fastForwardBy(1.0);
            ASSERT_TRUE(ui.tapBarItem("Back"));
            break;
        case End::SwipeBack:
            ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
            env.fastForwardBy(1.0);
            ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
            break;
        case End::HostCancel:
            ASSERT_TRUE(waitForState(KSHXLandingViewStateIntro));
            client->cancelBoosterSetup();
            break;
        case End::HostCancelDuringTheWait:
            // Cancelled right after launch, before the 1.0 s wait has passed and before any read
            // was sent.
            client->cancelBoosterSetup();
            break;
        case End::HostCancelDuringTheRead:
            // Delaying the device read, the second of the check, makes the cancel land while that
            // read is held by the gateway.
            sim.injectFault(Fault::delay(8.0).on("Devices:get"));
            ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 5));
            client->cancelBoosterSetup();
            break;
    }
    // Waiting one navigation transition plus a margin lets the pop finish before the results are
    // checked.
    env.fastForwardBy(platform::kNavigationTransitionDuration + 0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(client->rootCoordinator(KSClientFlow::BoosterSetup));
    // Nothing left polling or answering: mock time passes without a request.
    env.fastForwardBy(10.0);
    sim.clearRequestLog();
    env.fastForwardBy(30.0);
    EXPECT_TRUE(callNames().empty());
    // A second cancel finds nothing to end, so the count stays at one.
    client->cancelBoosterSetup();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
}

// The test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(Ways, BoosterEndTest,
                         ::testing::Values(EndCase{"Back", End::Back}, EndCase{"SwipeBack", End::SwipeBack},
                                           EndCase{"HostCancel", End::HostCancel},
                                           EndCase{"HostCancelDuringTheWait", End::HostCancelDuringTheWait},
                                           EndCase{"HostCancelDuringTheRead", End::HostCancelDuringTheRead}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
