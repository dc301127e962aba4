// The connection test and the interactive pairing interrupted as a phone user interrupts them: a back swipe
// that begins and is abandoned, and quick repeated taps.
#include <gtest/gtest.h>

#include "flows/extender_setup/connection_test/KSConnectionTestCoordinator.h"
#include "flows/extender_setup/pairing/KSMZInteractivePairingViewCoordinator.h"
#include "gatewaysim/Fault.h"
#include "pairing/PairingTestSupport.h"
#include "services/pairing/KSMZPairingListenerService.h"

using namespace kestrune;
using namespace pairing;

namespace {

constexpr double kPush = platform::kNavigationTransitionDuration;
constexpr const char* kTopologyCall = "Devices.Device.HGW:topology";
constexpr const char* kPairedMac = "00:1E:42:33:44:55";

class PairingInterruptionTest : public StepFixture {
public:
    std::shared_ptr<KSMZWizardStepCoordinator> step;
    std::vector<std::uint64_t> results;

    ~PairingInterruptionTest() override {
        step.reset();
        env.runUntilIdle();
    }
    template <typename Step>
    std::shared_ptr<Step> startStep() {
        auto made = std::make_shared<Step>(presenter(), services());
        made->finishFlow = [this](std::uint64_t result) { results.push_back(result); };
        step = made;
        made->start();
        settle();
        return made;
    }
    std::shared_ptr<KSMZPairingListenerService> listener() const { return services()->mzPairingListener(); }
    bool waitForListenerState(std::uint64_t state, double maxSeconds = 60) {
        return env.runUntilAdvancing([&] { return listener()->state() == state; }, maxSeconds);
    }
    std::size_t callsOtherThanEvents() const {
        std::size_t n = 0;
        for (const auto& r : sim.requestLog())
            if (r.callName != kEventsCall) ++n;
        return n;
    }
    std::optional<platform::UIElement> button(const std::string& title) const {
        for (const auto& b : ui.buttons())
            if (b.text == title) return b;
        return std::nullopt;
    }
};

// --- an abandoned back swipe leaves each screen working ---

TEST_F(PairingInterruptionTest, AnAbandonedSwipeLeavesTheConnectionTestWorking) {
    struct Row {
        const char* name;
        bool whileMeasuring;
    };
    const Row rows[] = {{"while measuring", true}, {"on a result", false}};
    startGateway(gatewaysim::loadScenario("typical-home"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        step.reset();
        nav->popToRootViewController(false);
        settle();
        if (row.whileMeasuring) sim.injectFault(gatewaysim::Fault::delay(3).on(kTopologyCall));
        auto test = startStep<KSConnectionTestCoordinator>();
        if (row.whileMeasuring) {
            ASSERT_TRUE(test->connectionTestViewController->isTesting());
        } else {
            ASSERT_TRUE(env.runUntilAdvancing(
                [&] { return test->connectionTestViewController->state() != KSConnectionTestStateTesting; }, 10));
            settle();
        }
        ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
        env.fastForwardBy(kPush);
        // The screen measures (again) and shows a result with its buttons; the step goes on.
        ASSERT_TRUE(env.runUntilAdvancing(
            [&] { return test->connectionTestViewController->state() != KSConnectionTestStateTesting; }, 10));
        settle();
        EXPECT_TRUE(button("Restart test").value_or(platform::UIElement{}).enabled) << screen();
        EXPECT_TRUE(button("Next").value_or(platform::UIElement{}).enabled);
        EXPECT_TRUE(results.empty());
    }
}

TEST_F(PairingInterruptionTest, AnAbandonedSwipeLeavesThePairingListening) {
    startGatewayWithEvents({{"longPollSeconds", 10},
                            {"pairingTimeline", {started(2), pairingStep(12, "pairingDone", "Paired", kPairedMac)}}});
    startStep<KSMZInteractivePairingViewCoordinator>();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePairing));
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    env.fastForwardBy(kPush);
    ASSERT_TRUE(ui.tapButton("Start pairing")) << ui.lastFailure();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Your Meshel is paired with your Harbex."); }, 30))
        << screen();
    EXPECT_TRUE(results.empty());
}

// --- a button that starts work is not live while the work runs ---

// The listener is already paired: Start pairing goes straight to the name lookup. Tapped twice before the lookup
// answers, it looks the name up once and shows one success screen (a second would be refused over the first).
TEST_F(PairingInterruptionTest, StartPairingTappedTwiceLooksUpOnceAndShowsOneSuccess) {
    startGatewayWithEvents({{"longPollSeconds", 10}, {"pairingTimeline", {started(1), pairingStep(2, "pairingDone", "Paired", kPairedMac)}}});
    startStep<KSMZInteractivePairingViewCoordinator>();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePaired));
    settle();
    sim.injectFault(gatewaysim::Fault::delay(2).on(kTopologyCall));
    const auto calls = callsOtherThanEvents();
    platform::UIReport::reset();

    ASSERT_TRUE(ui.tapButton("Start pairing")) << ui.lastFailure();
    env.runUntilIdle();
    EXPECT_FALSE(button("Start pairing").value_or(platform::UIElement{}).enabled) << screen();
    ui.tapButton("Start pairing");  // refused by the disabled button, or does nothing
    env.runUntilIdle();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Your Meshel is paired with your Harbex."); }, 10));
    settle(2);
    EXPECT_EQ(callsOtherThanEvents(), calls + 1) << "one name lookup";
    EXPECT_EQ(platform::UIReport::count("presentation"), 0u) << platform::UIReport::lastMessage("presentation");
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(),
                         "action MeshelInstallation/Pairing/PlusButtonsPressed"),
              1);
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(),
                         "state MeshelInstallation/Pairing/PairingSuccessful"),
              1);
}

// Once the work has handed over its result, the button is live again: an error's OK returns to a working screen.
TEST_F(PairingInterruptionTest, StartPairingIsLiveAgainAfterItsError) {
    startGatewayWithEvents({{"longPollSeconds", 10}, {"pairingTimeline", nlohmann::json::array()}});
    startStep<KSMZInteractivePairingViewCoordinator>();
    ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStateIdle));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(ui.tapButton("Start pairing")) << ui.lastFailure();
        ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Pairing did not succeed"); }, 5));
        settle();
        ASSERT_TRUE(ui.tapButton("OK")) << ui.lastFailure();
        settle();
        EXPECT_TRUE(button("Start pairing").value_or(platform::UIElement{}).enabled) << screen();
    }
}

// The name lookup answers while the stop-installation question is up: the success waits for the question and
// shows after Continue installation (the phone would refuse it over the question); after Stop installation it
// never shows.
TEST_F(PairingInterruptionTest, TheSuccessThatArrivesUnderTheStopQuestionWaitsForIt) {
    struct Row {
        const char* name;
        const char* answer;
        bool successShown;
        std::vector<std::uint64_t> results;
    };
    const Row rows[] = {{"Continue installation", "Continue installation", true, {}},
                        {"Stop installation", "Stop installation", false, {1}}};
    startGatewayWithEvents({{"longPollSeconds", 10}, {"pairingTimelineReplays", true}, {"pairingTimeline", {started(1), pairingStep(2, "pairingDone", "Paired", kPairedMac)}}});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        step.reset();
        results.clear();
        nav->popToRootViewController(false);
        settle();
        startStep<KSMZInteractivePairingViewCoordinator>();
        ASSERT_TRUE(waitForListenerState(KSMZPairingServiceStatePaired));
        settle();
        sim.injectFault(gatewaysim::Fault::delay(2).on(kTopologyCall));
        platform::UIReport::reset();
        ASSERT_TRUE(ui.tapButton("Start pairing")) << ui.lastFailure();
        env.runUntilIdle();
        ASSERT_TRUE(ui.tapBarItem("Cancel")) << ui.lastFailure();
        settle(3);  // the name has arrived meanwhile
        EXPECT_TRUE(hasText("Do you want to stop the installation?")) << screen();
        EXPECT_FALSE(hasText("Your Meshel is paired with your Harbex."));
        ASSERT_TRUE(ui.tapButton(row.answer)) << ui.lastFailure();
        settle(2);
        EXPECT_EQ(hasText("Your Meshel is paired with your Harbex."), row.successShown) << screen();
        EXPECT_EQ(platform::UIReport::count("presentation"), 0u) << platform::UIReport::lastMessage("presentation");
        EXPECT_EQ(results, row.results);
        if (row.successShown) {
            ASSERT_TRUE(ui.tapButton("Next")) << ui.lastFailure();
            settle();
            EXPECT_EQ(ui.title(), "Installed");
        }
    }
}

}  // namespace
