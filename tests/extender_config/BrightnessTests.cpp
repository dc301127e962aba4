// The LED brightness of an extender's details: rounded to steps of 10, sent once 1.0 s after the slider
// settles, with the topology polling held meanwhile; no move lost when the slider moves again.
#include "extender_config/ExtenderDetailsSupport.h"

#include "flows/extender_config/details/KSMZLEDBrightnessDebouncer.h"
#include "flows/extender_config/details/KSMZTopologyNodeDetailsViewModel.h"

using namespace kestrune;

namespace {

struct Step {
    float value;   // where the finger puts the slider
    double after;  // seconds that pass after the move
};

struct BrightnessCase {
    const char* name;
    const char* extender;  // brightness: living room 60, office 100
    std::vector<Step> steps;
    std::vector<int> sent;
};

std::ostream& operator<<(std::ostream& out, const BrightnessCase& c) { return out << c.name; }

class BrightnessTest : public extenderdetails::ExtenderDetailsFixture,
                       public ::testing::WithParamInterface<BrightnessCase> {};

TEST_P(BrightnessTest, SendsTheSettledValueOnce) {
    const auto& c = GetParam();
    openDetails(c.extender);
    if (HasFatalFailure()) return;
    for (const auto& step : c.steps) {
        ASSERT_TRUE(moveBrightness(step.value));
        env.fastForwardBy(step.after);
    }
    env.fastForwardBy(3.0);
    EXPECT_EQ(brightnessCalls(), c.sent);
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(),
                         "action MeshelDeviceList/DeviceInformation/ChangeBrightness"),
              static_cast<long>(c.sent.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, BrightnessTest,
    ::testing::Values(BrightnessCase{"OneMoveRoundsToTheStep", "Meshel office", {{47, 0.5}}, {50}},
                      BrightnessCase{"ThreeMovesWithinASecond", "Meshel office", {{43, 0.3}, {57, 0.3}, {61, 0.3}}, {60}},
                      BrightnessCase{"MoveBackToTheShownValueIsSent", "Meshel living room", {{43, 0.5}, {61, 0.5}}, {60}},
                      BrightnessCase{"TwoChangesInARow", "Meshel office", {{47, 2.0}, {33, 0.2}}, {50, 30}},
                      BrightnessCase{"BackToTheOldValueBeforeTheRefresh", "Meshel office", {{47, 2.0}, {97, 0.2}},
                                     {50, 100}},
                      BrightnessCase{"SameStepAsShownSendsNothing", "Meshel living room", {{62, 0.5}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class BrightnessHoldTest : public extenderdetails::ExtenderDetailsFixture {};

// While a change waits and travels, the details do not poll; they poll again one period after the answer.
TEST_F(BrightnessHoldTest, PollingHeldUntilTheChangeIsAnswered) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    env.fastForwardBy(3.5);  // just before the first poll
    const auto before = topologyCalls();
    ASSERT_TRUE(moveBrightness(47));
    env.fastForwardBy(0.9);
    ASSERT_TRUE(moveBrightness(31));
    env.fastForwardBy(0.9);
    EXPECT_EQ(topologyCalls(), before) << "held while the change waits";
    env.fastForwardBy(0.2);  // sent and answered
    EXPECT_EQ(brightnessCalls(), (std::vector<int>{30}));
    env.fastForwardBy(4.8);
    EXPECT_EQ(topologyCalls(), before);
    env.fastForwardBy(0.3);
    EXPECT_EQ(topologyCalls(), before + 1);
    // The refresh shows what the extender has now.
    EXPECT_EQ(KSMZTopologyNodeDetailsViewModel::normalizedLEDBrightnessForValue(brightnessRow()->brightness(), 10), 30.0f);
}

// The brightness change and the unpair confirmation each hold the polling: a change answered while the
// confirmation is up does not restart it under the confirmation; the refusal does.
TEST_F(BrightnessHoldTest, AnswerUnderTheUnpairConfirmationKeepsThePollingHeld) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    sim.injectFault(gatewaysim::Fault::delay(4.0).on(std::string("Devices/Device/") + extenderdetails::kOffice +
                                                     "/SSW/LED/Status:set"));
    ASSERT_TRUE(moveBrightness(47));
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 2.0)) << "the change is on its way";
    ASSERT_TRUE(ui.tapButton("Remove this Meshel")) << ui.lastFailure();
    env.fastForwardBy(1.0);
    ASSERT_TRUE(hasText("Do you want to remove this Meshel from your home network?")) << screen();
    const auto calls = topologyCalls();
    env.fastForwardBy(3.5);  // the change is answered
    EXPECT_EQ(sim.heldRequestCount(), 0);
    EXPECT_EQ(brightnessCalls(), (std::vector<int>{50}));
    env.fastForwardBy(12.0);
    EXPECT_TRUE(hasText("Do you want to remove this Meshel from your home network?")) << screen();
    EXPECT_EQ(topologyCalls(), calls) << "no polling under the confirmation";
    ASSERT_TRUE(ui.tapButton("Cancel"));
    env.fastForwardBy(1.0);
    EXPECT_EQ(unpairCalls(), 0u);
    EXPECT_EQ(topologyCalls(), calls);
    env.fastForwardBy(5.0);
    EXPECT_EQ(topologyCalls(), calls + 1) << "polling again after the refusal";
}

// A value from the gateway between steps shows at the nearest step.
TEST_F(BrightnessHoldTest, GatewayValueShowsRounded) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    sim.updateHome([](nlohmann::json& document) {
        std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
            if (node.value("Key", std::string()) == extenderdetails::kOffice) node["SSW"]["LED"][0]["Brightness"] = 55;
            if (node.contains("Children"))
                for (auto& child : node["Children"]) walk(child);
        };
        walk(document["topology"]);
    });
    env.fastForwardBy(5.0);
    EXPECT_EQ(brightnessRow()->brightness(), 60.0f);
    EXPECT_TRUE(brightnessCalls().empty());
}

// Leaving the details within the 1.0 s wait still sends the slider's value, once, when the screen goes; the
// host's cancel too, and the host hears of the end once that change has been answered.
struct LeaveCase {
    const char* name;
    std::function<bool(extenderdetails::ExtenderDetailsFixture&)> leave;
    bool flowGoesOn;  // false: the host ended the whole flow
};
std::ostream& operator<<(std::ostream& out, const LeaveCase& c) { return out << c.name; }

class BrightnessLeaveTest : public extenderdetails::ExtenderDetailsFixture,
                            public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(BrightnessLeaveTest, AChangeMadeJustBeforeLeavingIsSent) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(moveBrightness(31));
    env.fastForwardBy(0.3);
    ASSERT_TRUE(GetParam().leave(*this)) << ui.lastFailure();
    env.fastForwardBy(0.1);
    if (!GetParam().flowGoesOn) {
        // The flow's end sends the waiting change, tells the host once it has been answered, and nothing
        // reaches the gateway afterwards.
        ASSERT_TRUE(env.runUntilAdvancing([&] { return completions > 0; }, 15));
        EXPECT_EQ(brightnessCalls(), (std::vector<int>{30}));
        const auto told = sim.trafficMark();
        env.fastForwardBy(6.0);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(sim.callsBegunSince(told), std::vector<std::string>{});
        return;
    }
    EXPECT_EQ(brightnessCalls(), (std::vector<int>{30})) << "sent as the screen goes, before the wait is over";
    env.fastForwardBy(6.0);  // past the landing's next refresh, which follows the change
    EXPECT_EQ(brightnessCalls(), (std::vector<int>{30})) << "and only once";
    EXPECT_FALSE(details());
    // The extender has the new brightness: the details opened again start from it.
    ASSERT_TRUE(ui.tapButton("Meshel office")) << ui.lastFailure() << "\n" << screen();
    env.fastForwardBy(1.0);
    ASSERT_TRUE(brightnessRow()) << screen();
    EXPECT_EQ(brightnessRow()->brightness(), 30.0f);
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BrightnessLeaveTest,
    ::testing::Values(LeaveCase{"Back", [](auto& f) { return f.ui.tapBarItem("Back"); }, true},
                      LeaveCase{"CompletedSwipe", [](auto& f) { return f.ui.swipeBack(true); }, true},
                      LeaveCase{"HostCancel",
                                [](auto& f) {
                                    f.client->cancelWLANSetup();
                                    return true;
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// The hold on the polling is taken once and released once, only when nothing waits and no sent value is
// unanswered: a move made while a change travels keeps it through the first answer.
TEST(BrightnessDebouncerTest, HoldsUntilEveryChangeIsAnswered) {
    platform::TaskEnvironment env;
    std::vector<std::string> log;
    KSMZLEDBrightnessDebouncer debouncer(1.0, {.holdUpdates = [&] { log.push_back("hold"); },
                                               .releaseUpdates = [&] { log.push_back("release"); },
                                               .send = [&](float v) { log.push_back("send " + std::to_string(int(v))); }});
    debouncer.sendNow();  // nothing waits: nothing happens
    EXPECT_TRUE(log.empty());
    debouncer.change(40);
    debouncer.change(50);
    env.fastForwardBy(1.0);
    debouncer.change(70);  // while 50 travels
    debouncer.didAnswer();  // 50 answered: 70 still waits
    EXPECT_EQ(log, (std::vector<std::string>{"hold", "send 50"}));
    debouncer.sendNow();  // the screen goes
    EXPECT_EQ(debouncer.timer(), nullptr);
    EXPECT_EQ(debouncer.lastRequested(), std::optional<float>(70));
    debouncer.forgetLastRequested();  // not while 70 travels
    EXPECT_EQ(debouncer.lastRequested(), std::optional<float>(70));
    debouncer.didAnswer();
    env.fastForwardBy(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"hold", "send 50", "send 70", "release"}));
    debouncer.forgetLastRequested();
    EXPECT_EQ(debouncer.lastRequested(), std::nullopt);
}

TEST(BrightnessRoundingTest, RoundsHalvesAwayFromZero) {
    const std::pair<float, float> cases[] = {{34.9f, 30}, {35, 40}, {100, 100}, {0, 0}, {4.99f, 0}, {5, 10}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(KSMZTopologyNodeDetailsViewModel::normalizedLEDBrightnessForValue(value, 10), rounded) << value;
    EXPECT_EQ(KSMZTopologyNodeDetailsViewModel::normalizedLEDBrightnessForValue(34.9f, 1), 34.9f);
}

}  // namespace
