/*
 * Tests the interactive pairing step of the extender setup against a simulated gateway whose
 * pairing events are scripted as timelines of long-poll answers. Each test sets up the gateway
 * first (a loaded scenario or a timeline with a poll interval), adjusts session or host state,
 * then calls startStep. It drives mock time through env and taps the UI by visible titles. Results
 * are read back from the screen text, recorded analytics events, the pairing listener's state and
 * queue, the count of gateway subscriptions and the host's idle timer setting. The fixture
 * collects every finishFlow value so a test can tell whether, and how, the step ended.
 */
#include <gtest/gtest.h>

#include "flows/extender_setup/pairing/KSMZIdleTimerHold.h"
#include "flows/extender_setup/pairing/KSMZInteractivePairingViewCoordinator.h"
#include "flows/extender_setup/wizard/KSInstallationCompleteViewController.h"
#include "ui/KSViewControllerExtensions.h"
#include "gateway/KSFlowScope.h"
#include "gatewaysim/Fault.h"
#include "pairing/PairingTestSupport.h"
#include "services/pairing/KSMZPairingListenerService.h"

using namespace kestrune;
using namespace pairing;

namespace {

// Node key that the typical-home scenario's pairing ends with: the success test expects the
// renaming info to carry it, and the late-release test feeds it into its own timeline.
constexpr const char* kPaired = "3C:58:5D:10:20:09";

// The interactive pairing step run on its own push presenter over the host's navigation controller.
class InteractivePairingTest : public StepFixture {
public:
    // Reassigned by each startStep call; a test that wants an old step to outlive the new one
    // keeps its own copy.
    std::shared_ptr<KSMZInteractivePairingViewCoordinator> step;
    // Each finishFlow value, in call order. Empty means the step never ended; the tests expect 0
    // after going back and 1 after a stop, a restart or Done.
    std::vector<std::uint64_t> results;

    // Releases the step before draining the loop so that work queued by its teardown, such as
    // ending the long poll, runs while the base fixture's env and simulator still exist.
    ~InteractivePairingTest() override {
        step.reset();
        env.runUntilIdle();
    }

    // Settles after start so the first screen is on show before the caller looks at text or taps.
    void startStep() {
        step = std::make_shared<KSMZInteractivePairingViewCoordinator>(presenter(), services());
        step->finishFlow = [this](std::uint64_t result) { results.push_back(result); };
        step->start();
        settle();
    }
    std::shared_ptr<KSMZPairingListenerService> listener() const { return services()->mzPairingListener(); }
    // The listener counts as listening while its queue holds any operation; zero is the sign that
    // the long poll has ended.
    bool listening() const { return listener()->operationQueue().operationCount() > 0; }
    // Returns false if the state is not reached within maxSeconds, so callers wrap it in ASSERT
    // and stop the test at that point instead of tapping on the wrong screen.
    bool waitForListenerState(std::uint64_t state, double maxSeconds = 60) {
        return env.runUntilAdvancing([&] { return listener()->state() == state; }, maxSeconds);
    }
    bool waitForText(const std::string& text, double maxSeconds = 60) {
        const bool found = env.runUntilAdvancing([&] { return hasText(text); }, maxSeconds);
        // The extra half second lets the new text's screen settle before the caller taps its
        // buttons.
        settle(0.5);
        return found;
    }
    /// Polls that reached the gateway from now on, over `seconds` of mock time.
    std::size_t pollsDuring(double seconds) {
        // Counts what is logged before and after, so polls from earlier in the test are excluded.
        // For example, with a 10 s long poll, 25 s gives at least two polls, and a stopped
        // listener gives 0 over any length of time.
        const auto before = polls().size();
        env.fastForwardBy(seconds);
        // Drains callbacks that fall due at the end of the forwarded time so that polls sent
        // exactly then are counted too.
        env.runUntilIdle();
        return polls().size() - before;
    }
};

TEST_F(InteractivePairingTest, PairingSucceedsWithTheNewExtendersName) {
    startGateway(gatewaysim::loadScenario("typical-home"));  // Started at 2 s, paired at 25 s
    // Turned off first, so that the check after startStep shows the step itself disabled the idle
    // timer.
    platform::Application::shared().setIdleTimerDisabled(false);
    startStep();
    EXPECT_EQ(ui.title(), "Pairing");
    EXPECT_TRUE(hasText("Pair your Meshel"));
    EXPECT_TRUE(hasText("1.\tPress the pairing button on your Harbex"));
    EXPECT_TRUE(hasText("2.\tTap Start pairing."));
    EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled());

    // Tapping only once the gateway reports pairing in progress leads to the in-progress overlay
    // rather than straight to a result.
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    ASSERT_TRUE(ui.tapButton("Start pairing")) << ui.lastFailure();
    settle(0.5);
    EXPECT_TRUE(hasText("Pairing your Meshel..."));

    // The gateway reports the pairing: the bar fills, and the overlay closes a second later.
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePaired));
    EXPECT_NE(screen().find("progress 100%"), std::string::npos) << screen();
    // 0.9 s is just short of the one-second hold after the full bar, so the in-progress text must
    // still be up here.
    env.fastForwardBy(0.9);
    EXPECT_TRUE(hasText("Pairing your Meshel..."));
    ASSERT_TRUE(waitForText("Your Meshel is paired with your Harbex.", 5));
    auto info = services()->session()->pairedBoxRenamingInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->currentName(), "Meshel hallway");
    EXPECT_EQ(info->nodeKey(), kPaired);
    // By now the long poll has ended: the listener's queue is empty once success is shown.
    EXPECT_FALSE(listening());

    // Next: installation complete offers to rename the new extender, with no way back to pairing.
    ASSERT_TRUE(ui.tapButton("Next"));
    settle();
    EXPECT_EQ(ui.title(), "Installed");
    auto complete = ks_childViewControllersOfType<KSInstallationCompleteViewController>(ui.visibleScreen());
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete.front()->renameButton()->name(), std::optional<std::string>("Meshel hallway"));
    // Installation complete offers no back item, and a swipe back is refused.
    EXPECT_FALSE(ui.find("Back"));
    EXPECT_FALSE(ui.swipeBack(true));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{
                                    "state MeshelInstallation/Pairing",
                                    "action MeshelInstallation/Pairing/PlusButtonsPressed",
                                    "state MeshelInstallation/Pairing/PairingInProgress",
                                    "state MeshelInstallation/Pairing/PairingSuccessful",
                                    "action MeshelInstallation/Pairing/PairingSuccessful/Next",
                                    "state MeshelInstallation/InstallationComplete",
                                }));
    // Installation complete runs inside the pairing step, so finishFlow has not fired yet.
    EXPECT_TRUE(results.empty());

    // Done ends the wizard through the pairing step.
    ASSERT_TRUE(ui.tapButton("Done"));
    settle();
    // Done reports 1 through the pairing step and leaves it without child coordinators.
    EXPECT_EQ(results, std::vector<std::uint64_t>{1});
    EXPECT_TRUE(step->childCoordinators().empty());
}

// A newer flow launched over the wizard while the full bar is shown: what the pairing does when that wait is over
// (the overlay's hide, the name lookup) belongs to the pairing's own flow, so the newer flow's end, while the
// lookup is at the gateway, does not cancel it and the new extender keeps its name.
TEST_F(InteractivePairingTest, TheNameLookupAfterTheFullBarBelongsToThePairingsFlow) {
    startGateway(gatewaysim::loadScenario("typical-home"));  // Started at 2 s, paired at 25 s
    // Opened before the step starts; the test ends by checking that the newer flow's close left
    // this scope open.
    auto pairingFlow = KSFlowScope::launch();
    startStep();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    ASSERT_TRUE(ui.tapButton("Start pairing")) << ui.lastFailure();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePaired));
    ASSERT_NE(screen().find("progress 100%"), std::string::npos) << screen();

    auto newerFlow = KSFlowScope::launch();
    // Holds the topology read for 3 s so the name lookup is still at the gateway when the newer
    // flow ends.
    sim.injectFault(gatewaysim::Fault::delay(3.0).on("Devices.Device.HGW:topology"));
    // Exactly one held request means the name lookup has been sent; without it the newer flow
    // would end before there is anything to cancel.
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 5)) << "no name lookup";
    // Ends and closes the newer flow while the lookup is still held, which is the moment the test
    // is about.
    newerFlow->endReads();
    newerFlow->close();
    ASSERT_TRUE(waitForText("Your Meshel is paired with your Harbex.", 10));
    auto info = services()->session()->pairedBoxRenamingInfo();
    ASSERT_TRUE(info) << "the newer flow's end cancelled the name lookup";
    EXPECT_EQ(info->currentName(), "Meshel hallway");
    EXPECT_TRUE(pairingFlow->isOpen());
}

// For the set-top box the Vidora tips come first, again without a way back.
TEST_F(InteractivePairingTest, SetTopBoxUseCaseShowsTheVidoraTips) {
    // Long polls every 10 s; the timeline starts pairing at 1 s and reports it done at 2 s with
    // the node's MAC address.
    startGatewayWithEvents({{"longPollSeconds", 10},
                            {"pairingTimeline", {started(1), pairingStep(2, "pairingDone", "Paired", "00:1E:42:33:44:55")}}});
    // Set before startStep, so the step's Next after success leads to the Vidora tips.
    services()->session()->setUsageMode(KSMZUsageModeImproveVidora);
    startStep();
    // Unlike most tests, this waits until the gateway already reports Paired before the tap.
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePaired));
    ASSERT_TRUE(ui.tapButton("Start pairing"));
    ASSERT_TRUE(waitForText("Your Meshel is paired with your Harbex.", 5));
    ASSERT_TRUE(ui.tapButton("Next"));
    settle();
    EXPECT_EQ(ui.title(), "Vidora");
    EXPECT_FALSE(ui.find("Back"));
    EXPECT_FALSE(ui.find("Cancel"));
    EXPECT_FALSE(ui.swipeBack(true));
    ASSERT_TRUE(ui.tapButton("Next"));
    settle();
    EXPECT_EQ(ui.title(), "Installed");
}

TEST_F(InteractivePairingTest, AlreadyPairedGoesStraightToSuccess) {
    startGatewayWithEvents({{"longPollSeconds", 10},
                            {"pairingTimeline", {started(1), pairingStep(2, "pairingDone", "Paired", "00:1E:42:33:44:55")}}});
    startStep();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePaired));
    ASSERT_TRUE(ui.tapButton("Start pairing"));
    ASSERT_TRUE(waitForText("Your Meshel is paired with your Harbex.", 5));
    // The in-progress state is never reported: the tap goes straight to success.
    EXPECT_FALSE(reported("state MeshelInstallation/Pairing/PairingInProgress"));
    auto info = services()->session()->pairedBoxRenamingInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->nodeKey(), "00:1E:42:33:44:55");
}

// A MAC address that no node carries: no name, success all the same.
TEST_F(InteractivePairingTest, AFailedNameLookupStillSucceeds) {
    startGatewayWithEvents({{"longPollSeconds", 10},
                            {"pairingTimeline", {started(1), pairingStep(6, "pairingDone", "Paired", "02:00:00:00:00:01")}}});
    startStep();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    ASSERT_TRUE(ui.tapButton("Start pairing"));
    ASSERT_TRUE(waitForText("Your Meshel is paired with your Harbex.", 30));
    EXPECT_FALSE(services()->session()->pairedBoxRenamingInfo());
}

// One connection type with the hint its first time-out shows and the analytics state that names
// it.
struct TimeoutRow {
    const char* name;
    std::uint64_t connectionType;
    const char* firstText;
    const char* firstState;
};
// Lets gtest print a row by its name in failure messages.
void PrintTo(const TimeoutRow& c, std::ostream* os) { *os << c.name; }

class InteractivePairingTimeoutTest : public InteractivePairingTest, public ::testing::WithParamInterface<TimeoutRow> {};

// A first time-out explains by the connection type and listens again on OK; the second offers only a restart,
// which closes the wizard.
TEST_P(InteractivePairingTimeoutTest, FirstTimeoutListensAgainAndTheSecondRestarts) {
    const auto& row = GetParam();
    startGatewayWithEvents({{"longPollSeconds", 10},
                            {"pairingTimelineReplays", true},
                            {"pairingTimeline", {started(1), timedOut(4)}}});
    // Set before the step starts, so the first time-out's text and analytics follow this type.
    services()->session()->setConnectionType(row.connectionType);
    startStep();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    ASSERT_TRUE(ui.tapButton("Start pairing"));
    ASSERT_TRUE(waitForText("Pairing did not succeed", 10));
    EXPECT_TRUE(hasText(row.firstText));
    EXPECT_TRUE(reported(std::string("state MeshelInstallation/Pairing/") + row.firstState));
    // One subscription so far: the first attempt's channel.
    EXPECT_EQ(subscriptions(), 1u);

    ASSERT_TRUE(ui.tapButton("OK"));
    settle();
    EXPECT_TRUE(reported(std::string("action MeshelInstallation/Pairing/") + row.firstState + "/OK"));
    EXPECT_EQ(subscriptions(), 2u);  // listening again, on a new channel
    // Right after OK the new channel has not yet reported that pairing has started.
    EXPECT_EQ(listener()->state(), KSMZPairingServiceStateIdle);

    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStateTimeout));
    ASSERT_TRUE(ui.tapButton("Start pairing"));  // the gateway already gave up: the final text at once
    settle();
    EXPECT_TRUE(hasText("Your Meshel could not be paired again."));
    ASSERT_TRUE(ui.tapButton("Restart installation"));
    settle();
    EXPECT_TRUE(reported("action MeshelInstallation/Pairing/PairingFailedRestart/RestartInstallation"));
    EXPECT_EQ(results, std::vector<std::uint64_t>{1});
    // Both time-outs are counted on the step's model, which is what switches the second one to the
    // restart text.
    EXPECT_EQ(step->viewModel->numberOfTimeouts(), 2);
}

// Test names come from each row's name.
INSTANTIATE_TEST_SUITE_P(ByConnectionType, InteractivePairingTimeoutTest,
                         ::testing::Values(TimeoutRow{"WLAN", KSMZConnectionTypeWLAN, "Bring it closer",
                                                      "PairingFailedWLAN"},
                                           TimeoutRow{"Ethernet", KSMZConnectionTypeEthernet, "Check the cable",
                                                      "PairingFailedEthernet"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractivePairingTest, ErrorScreensByListenerState) {
    struct Row {
        const char* name;
        nlohmann::json timeline;
        bool offTheGatewaysWiFi;
        // When false the tap comes after two settled seconds, once the listener has reached the
        // row's state.
        bool waitForPairingFirst;  // tap Start pairing while the gateway is ready, and wait behind the overlay
        std::uint64_t listenerState;
        const char* title;
        const char* analyticsState;
        // Whether OK opens a new subscription; when the listener never started, its existing
        // channel simply carries on.
        bool listensAgain;
    };
    const Row rows[] = {
        {"not started yet", nlohmann::json::array(), false, false, KSMZPairingServiceStateIdle,
         "Pairing did not succeed", "PairingFailedPressPlus", false},
        {"channel fails while pairing", {started(1), closesChannels(6)}, false, true,
         KSMZPairingServiceStateErrorNetwork, "Something went wrong", "PairingFailedHarbex", true},
        {"not on the gateway's Wi-Fi", nlohmann::json::array(), true, false, KSMZPairingServiceStateErrorWrongWLAN,
         "Not connected to your Wi-Fi", "PairingFailedHarbex", true},
        // The gateway's final event cannot be read: the attempt is over all the same.
        {"paired without its MAC address", {started(1), pairingStep(6, "pairingDone", "Paired")}, false, true,
         KSMZPairingServiceStateErrorNetwork, "Something went wrong", "PairingFailedHarbex", true},
        {"final attributes of the wrong type",
         {started(1), {{"after", 6}, {"reason", "pairingDone"}, {"attributes", "Paired"}}}, false, true,
         KSMZPairingServiceStateErrorNetwork, "Something went wrong", "PairingFailedHarbex", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOver(step);
        startGatewayWithEvents({{"longPollSeconds", 10}, {"pairingTimeline", row.timeline}});
        if (row.offTheGatewaysWiFi) {
            // Marks the gateway as unreachable over WLAN and drops connections, logins included,
            // so the listener ends in its wrong-WLAN state.
            services()->gatewayConnector()->setGatewayReachableByWLAN(false);
            sim.injectFault(gatewaysim::Fault::dropConnection(5).includingLogin());
        }
        startStep();
        if (row.waitForPairingFirst) {
            ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
            ASSERT_TRUE(ui.tapButton("Start pairing"));
            settle(0.5);
            EXPECT_TRUE(hasText("Pairing your Meshel..."));
        } else {
            // Two settled seconds let the listener reach the row's state before the tap; the
            // ASSERT stops the row if it has not.
            settle(2);
            ASSERT_EQ(listener()->state(), row.listenerState);
            ASSERT_TRUE(ui.tapButton("Start pairing"));
        }
        ASSERT_TRUE(waitForText(row.title, 30)) << screen();
        EXPECT_EQ(listener()->state(), row.listenerState);
        EXPECT_TRUE(reported(std::string("state MeshelInstallation/Pairing/") + row.analyticsState));
        // Subscription count before OK, so the row's listensAgain can be checked as a difference.
        const auto subscribed = subscriptions();
        // Faults are cleared before OK so that listening again can succeed and the listening check
        // below holds.
        sim.clearFaults();
        ASSERT_TRUE(ui.tapButton("OK"));
        settle(2);
        EXPECT_TRUE(reported(std::string("action MeshelInstallation/Pairing/") + row.analyticsState + "/OK"));
        EXPECT_EQ(subscriptions(), subscribed + (row.listensAgain ? 1 : 0));
        EXPECT_TRUE(listening());
        EXPECT_EQ(ui.title(), "Pairing");
        auto start = ui.find("Start pairing");
        ASSERT_TRUE(start);
        EXPECT_TRUE(start->enabled);
        EXPECT_TRUE(results.empty());
    }
}

// Released: the step's owner lets go of it without any UI action.
enum class Leave { Back, SwipeBack, StopInstallation, Released };

struct LeaveRow {
    const char* name;
    Leave how;
    bool hostKeepsThePhoneAwake;
    // finishFlow values the way out must produce; a released step reports nothing.
    std::vector<std::uint64_t> results;
};
void PrintTo(const LeaveRow& c, std::ostream* os) { *os << c.name; }

class InteractivePairingLeaveTest : public InteractivePairingTest, public ::testing::WithParamInterface<LeaveRow> {};

// Every way out ends the long poll and gives the host its idle timer setting back.
TEST_P(InteractivePairingLeaveTest, LeavingStopsTheLongPoll) {
    const auto& row = GetParam();
    startGatewayWithEvents({{"longPollSeconds", 10}, {"pairingTimeline", {started(2)}}});
    // The host's own setting differs by row (false for back and swipe, true for stop and release),
    // so restoring it is checked in both directions.
    platform::Application::shared().setIdleTimerDisabled(row.hostKeepsThePhoneAwake);
    startStep();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    // 25 s at a 10 s long poll must give more than one poll, proving the long poll runs before the
    // way out.
    EXPECT_GT(pollsDuring(25), 1u);  // a long poll every 10 s
    EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled());

    switch (row.how) {
        case Leave::Back:
            ASSERT_TRUE(ui.tapBarItem("Back"));
            break;
        case Leave::SwipeBack:
            ASSERT_TRUE(ui.swipeBack(true));
            break;
        case Leave::StopInstallation:
            ASSERT_TRUE(ui.tapBarItem("Cancel"));
            settle();
            ASSERT_TRUE(ui.tapButton("Stop installation"));
            break;
        // Dropping the step directly, with no tap, must also end the long poll.
        case Leave::Released:
            step.reset();
            break;
    }
    settle();
    EXPECT_EQ(results, row.results);
    if (row.how == Leave::Back || row.how == Leave::SwipeBack) {
        EXPECT_EQ(ui.title(), "Host home");
    }
    // (A stop leaves the screen to the wizard, which closes as a whole.)
    step.reset();  // the parent lets go of a finished step
    settle();
    EXPECT_FALSE(listening());
    // A full minute without a single poll shows nothing is left polling.
    EXPECT_EQ(pollsDuring(60), 0u);
    EXPECT_EQ(platform::Application::shared().isIdleTimerDisabled(), row.hostKeepsThePhoneAwake);
    // No idle-timer hold is left over once the step is gone.
    EXPECT_EQ(KSMZIdleTimerHold::count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, InteractivePairingLeaveTest,
    ::testing::Values(LeaveRow{"Back", Leave::Back, false, {0}}, LeaveRow{"SwipeBack", Leave::SwipeBack, false, {0}},
                      LeaveRow{"StopInstallation", Leave::StopInstallation, true, {1}},
                      LeaveRow{"Released", Leave::Released, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractivePairingTest, ContinuingTheInstallationKeepsListening) {
    startGatewayWithEvents({{"longPollSeconds", 10}, {"pairingTimeline", {started(2)}}});
    startStep();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    ASSERT_TRUE(ui.tapBarItem("Cancel"));
    settle();
    ASSERT_TRUE(ui.tapButton("Continue installation"));
    // Continue closes the question and leaves the step running.
    settle();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(ui.title(), "Pairing");
    // The long poll runs on after the question, still more than one poll in 25 s.
    EXPECT_GT(pollsDuring(25), 1u);
    EXPECT_TRUE(reported("action MeshelInstallation/Pairing/Cancel"));
    EXPECT_TRUE(reported("action MeshelInstallation/CancelInstallationConfirmation/Continue"));
}

TEST_F(InteractivePairingTest, WhatIsPairingOpensTheInformation) {
    startGatewayWithEvents({{"longPollSeconds", 10}, {"pairingTimeline", nlohmann::json::array()}});
    startStep();
    ASSERT_TRUE(ui.tapButton("What is pairing?"));
    settle();
    EXPECT_TRUE(hasText("Pairing connects your Meshel to your Harbex"));
    EXPECT_TRUE(reported("action MeshelInstallation/Pairing/WhatIsPairing"));
    EXPECT_TRUE(reported("state MeshelInstallation/Pairing/WhatIsPairing"));
    ASSERT_TRUE(ui.tapBarItem("Done"));
    settle();
    EXPECT_EQ(ui.title(), "Pairing");
    // The information screen is a child coordinator while shown, and Done removes it.
    EXPECT_EQ(step->childCoordinators().size(), 0u);
}

// A pairing screen left and opened again: the first screen's model, released only now, leaves the second
// screen's listening alone, and the idle timer stays off until the last pairing step is gone.
TEST_F(InteractivePairingTest, ALateReleaseOfAnOldScreenDoesNotStopANewOne) {
    // Replayed per subscription so the second screen's channel sees the same timeline, which pairs
    // at 20 s.
    startGatewayWithEvents({{"longPollSeconds", 10},
                            {"pairingTimelineReplays", true},
                            {"pairingTimeline", {started(2), pairingStep(20, "pairingDone", "Paired", kPaired)}}});
    startStep();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    // Copies keep the first screen's model and step alive after Back has ended that step.
    auto oldModel = step->viewModel;  // still held somewhere after its step is gone
    auto oldStep = step;
    ASSERT_TRUE(ui.tapBarItem("Back"));
    settle();
    ASSERT_EQ(results, std::vector<std::uint64_t>{0});

    startStep();  // the user comes back to pairing
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    // Released only after the second screen listens; its listening and the disabled idle timer
    // must survive the late release.
    oldStep.reset();
    oldModel.reset();
    settle();
    EXPECT_TRUE(listening());
    EXPECT_TRUE(platform::Application::shared().isIdleTimerDisabled());
    ASSERT_TRUE(ui.tapButton("Start pairing"));
    ASSERT_TRUE(waitForText("Your Meshel is paired with your Harbex.", 30));
    // Releasing the last pairing step turns the idle timer back on.
    step.reset();
    settle();
    EXPECT_FALSE(platform::Application::shared().isIdleTimerDisabled());
}

}  // namespace
