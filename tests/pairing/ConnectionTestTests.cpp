#include <gtest/gtest.h>

#include <functional>

#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "flows/extender_setup/connection_test/KSConnectionTestCoordinator.h"
#include "flows/extender_setup/pairing/KSMZInteractivePairingViewController.h"
#include "gatewaysim/Fault.h"
#include "ui/KSOverlayViewController.h"
#include "pairing/PairingTestSupport.h"

using namespace kestrune;
using namespace pairing;

namespace {

constexpr const char* kPhoneKey = "A4:50:46:11:22:34";
constexpr const char* kTopologyCall = "Devices.Device.HGW:topology";
constexpr const char* kState = "MeshelInstallation/ConnectWlan/";

enum class Band { GHz24, GHz5 };

/// Applies `change` to the node with `key` in the tree under `node`.
bool changeNode(nlohmann::json& node, const std::string& key, const std::function<void(nlohmann::json&)>& change) {
    if (!node.is_object()) return false;
    if (node.value("Key", "") == key) {
        change(node);
        return true;
    }
    if (!node.contains("Children")) return false;
    for (auto& child : node["Children"])
        if (changeNode(child, key, change)) return true;
    return false;
}

/// The typical home with the phone's own node on `band` at `strength` dBm (none: no signal value).
gatewaysim::Scenario homeWithPhone(Band band, std::optional<int> strength) {
    auto scenario = gatewaysim::loadScenario("typical-home");
    const bool found = changeNode(scenario.topology, kPhoneKey, [&](nlohmann::json& phone) {
        const char* vap = band == Band::GHz24 ? "wl0" : "wl1";
        phone["InterfaceName"] = vap;
        phone["Layer2Interface"] = vap;
        if (strength) phone["SignalStrength"] = *strength;
        else phone.erase("SignalStrength");
    });
    EXPECT_TRUE(found);
    return scenario;
}

// The connection test step run on its own push presenter over the host's navigation controller.
class ConnectionTestTest : public StepFixture {
public:
    std::shared_ptr<KSConnectionTestCoordinator> step;
    std::vector<std::uint64_t> results;

    ~ConnectionTestTest() override {
        step.reset();
        env.runUntilIdle();
    }

    void startStep() {
        step = std::make_shared<KSConnectionTestCoordinator>(presenter(), services());
        step->finishFlow = [this](std::uint64_t result) { results.push_back(result); };
        step->start();
        env.runUntilIdle();
    }
    std::shared_ptr<KSConnectionTestViewController> screen() const { return step->connectionTestViewController; }
    /// Runs until the test screen shows a result and its buttons have been handed over.
    bool waitForResult(double maxSeconds = 30) {
        const bool done = env.runUntilAdvancing([&] { return screen()->state() != KSConnectionTestStateTesting; }, maxSeconds);
        settle(1);
        return done;
    }
    std::size_t topologyCalls() const {
        std::size_t n = 0;
        for (const auto& r : sim.requestLog())
            if (r.callName == kTopologyCall) ++n;
        return n;
    }
    std::optional<platform::UIElement> button(const std::string& title) const {
        for (const auto& b : ui.buttons())
            if (b.text == title) return b;
        return std::nullopt;
    }
};

// One strength on both bands: each band has its own scale, so the strengths between the two bands' boundaries
// rate differently on 2.4 GHz and on 5 GHz, and a band taken for the other shows in those rows.
struct SignalRow {
    const char* name;
    int strength;
    std::uint64_t on24GHz;
    std::uint64_t on5GHz;
};
void PrintTo(const SignalRow& c, std::ostream* os) { *os << c.name; }

class ConnectionTestSignalTest : public ConnectionTestTest, public ::testing::WithParamInterface<SignalRow> {};

// Each band's boundaries, and what the screen shows for the rating.
TEST_P(ConnectionTestSignalTest, RatesThePhonesSignalOnEachBand) {
    const auto& row = GetParam();
    struct Shown {
        const char* title;
        const char* quality;
        const char* analytics;
    };
    const std::map<std::uint64_t, Shown> shown = {
        {KSConnectionTestStateVeryGood, {"Very good connection", "connectionTestLevelRadius3", "ConnectionExcellent"}},
        {KSConnectionTestStateGood, {"Good connection", "connectionTestLevelRadius2", "ConnectionGood"}},
        {KSConnectionTestStatePoor, {"Poor connection", "connectionTestLevelRadius1", "ConnectionPoor"}},
    };
    for (const auto band : {Band::GHz24, Band::GHz5}) {
        const auto state = band == Band::GHz24 ? row.on24GHz : row.on5GHz;
        SCOPED_TRACE(band == Band::GHz24 ? "2.4 GHz" : "5 GHz");
        startOver(step);
        startGateway(homeWithPhone(band, row.strength));
        startStep();
        ASSERT_TRUE(waitForResult());
        EXPECT_EQ(screen()->state(), state);
        const auto& expected = shown.at(state);
        EXPECT_TRUE(hasText(expected.title)) << this->StepFixture::screen();
        const auto images = ui.images();
        EXPECT_NE(std::find_if(images.begin(), images.end(), [&](auto& i) { return i.find(expected.quality) == 0; }),
                  images.end());
        EXPECT_NE(std::find_if(images.begin(), images.end(), [](auto& i) { return i.find("wifiDark") == 0; }),
                  images.end());
        EXPECT_EQ(recorder->events, (std::vector<std::string>{std::string("state ") + kState + "Testing",
                                                              std::string("state ") + kState + expected.analytics}));
        // Next is the primary button only for a very good place.
        const bool nextIsPrimary = state == KSConnectionTestStateVeryGood;
        EXPECT_EQ(screen()->actionTypeSecondAction,
                  nextIsPrimary ? KSContentActionTypePrimary : KSContentActionTypeSecondary);
        EXPECT_EQ(screen()->actionTypeFirstAction,
                  nextIsPrimary ? KSContentActionTypeSecondary : KSContentActionTypePrimary);
        EXPECT_EQ(step->childCoordinators().size(), 0u);  // no error overlay
    }
}

constexpr std::uint64_t kVeryGood = KSConnectionTestStateVeryGood;
constexpr std::uint64_t kGood = KSConnectionTestStateGood;
constexpr std::uint64_t kPoor = KSConnectionTestStatePoor;

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ConnectionTestSignalTest,
    ::testing::Values(SignalRow{"minus55", -55, kVeryGood, kVeryGood}, SignalRow{"minus58", -58, kVeryGood, kVeryGood},
                      SignalRow{"minus66", -66, kVeryGood, kVeryGood},
                      // Good on 2.4 GHz from -67, very good on 5 GHz down to -68.
                      SignalRow{"minus67", -67, kGood, kVeryGood}, SignalRow{"minus68", -68, kGood, kVeryGood},
                      SignalRow{"minus69", -69, kGood, kGood}, SignalRow{"minus77", -77, kGood, kGood},
                      // Poor on 2.4 GHz from -78, good on 5 GHz down to -79.
                      SignalRow{"minus78", -78, kPoor, kGood}, SignalRow{"minus79", -79, kPoor, kGood},
                      SignalRow{"minus80", -80, kPoor, kPoor}),
    [](const auto& info) { return std::string(info.param.name); });

// No usable result: the node missing or the read failing is "no connection"; a node without a signal value
// is "no result" with the error overlay.
TEST_F(ConnectionTestTest, NoConnectionAndNoResult) {
    struct Row {
        const char* name;
        std::function<gatewaysim::Scenario()> scenario;
        std::optional<gatewaysim::Fault> fault;
        std::uint64_t state;
        const char* analytics;
        bool errorOverlay;
    };
    const Row rows[] = {
        {"node missing", [] {
             auto s = gatewaysim::loadScenario("typical-home");
             changeNode(s.topology, kPhoneKey, [](nlohmann::json& phone) { phone["Active"] = false; });
             return s;
         }, std::nullopt, KSConnectionTestStateNoConnection, "state MeshelInstallation/ConnectWlan/NoConnection", false},
        {"read fails", [] { return gatewaysim::loadScenario("typical-home"); },
         gatewaysim::Fault::httpStatus(500).on(kTopologyCall), KSConnectionTestStateNoConnection,
         "state MeshelInstallation/ConnectWlan/NoConnection", false},
        {"no signal value", [] { return homeWithPhone(Band::GHz5, std::nullopt); }, std::nullopt,
         KSConnectionTestStateNoResult, "state UNKNOWN", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startOver(step);
        startGateway(row.scenario());
        sim.clearRequestLog();  // the log outlives a restart of the simulator
        if (row.fault) sim.injectFault(*row.fault);
        startStep();
        ASSERT_TRUE(waitForResult());
        EXPECT_EQ(screen()->state(), row.state);
        EXPECT_TRUE(reported(row.analytics));
        EXPECT_EQ(topologyCalls(), 1u);  // one attempt, no retry
        EXPECT_EQ(step->childCoordinators().size(), row.errorOverlay ? 1u : 0u);
        if (!row.errorOverlay) {
            EXPECT_TRUE(hasText("No connection"));
            const auto images = ui.images();
            EXPECT_NE(std::find_if(images.begin(), images.end(), [](auto& i) { return i.find("wifiLight") == 0; }),
                      images.end());
        } else {
            EXPECT_TRUE(hasText("Something went wrong"));
            EXPECT_TRUE(reported("state MeshelInstallation/ConnectWlan/NotReachable"));
        }
    }
}

TEST_F(ConnectionTestTest, TheErrorOverlaysButtons) {
    startGateway(homeWithPhone(Band::GHz5, std::nullopt));
    startStep();
    ASSERT_TRUE(waitForResult());
    ASSERT_TRUE(hasText("Something went wrong"));

    // Open settings keeps the overlay.
    ASSERT_TRUE(ui.tapButton("Open settings"));
    settle();
    EXPECT_EQ(platform::Application::shared().openedURLs().size(), 1u);
    EXPECT_TRUE(hasText("Something went wrong"));
    EXPECT_TRUE(reported("action MeshelInstallation/ConnectWlan/NotReachable/OpenSystemSettings"));

    // Try again hides it and tests again: the same result opens it again.
    ASSERT_TRUE(ui.tapButton("Try again"));
    settle(0.5);  // the overlay hides, then the test starts
    EXPECT_EQ(screen()->state(), KSConnectionTestStateTesting);
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(topologyCalls(), 2u);
    EXPECT_TRUE(reported("action MeshelInstallation/ConnectWlan/NotReachable/Retry"));
    EXPECT_TRUE(hasText("Something went wrong"));
    EXPECT_EQ(step->childCoordinators().size(), 1u);  // the first overlay is gone, the new one shown

    // Cancel only closes it: the result stays, with its buttons.
    ASSERT_TRUE(ui.tapButton("Cancel"));
    settle();
    EXPECT_TRUE(reported("action MeshelInstallation/ConnectWlan/NotReachable/Cancel"));
    EXPECT_FALSE(hasText("Something went wrong"));
    EXPECT_EQ(step->childCoordinators().size(), 0u);
    EXPECT_TRUE(button("Restart test").has_value());
    EXPECT_TRUE(results.empty());
}

// The "no result" overlay comes while the stop-installation question is up: it waits for the question and shows
// once Continue installation has taken the question away; nothing is refused and no child is left behind.
TEST_F(ConnectionTestTest, TheErrorThatArrivesUnderTheStopQuestionShowsAfterContinue) {
    startGateway(homeWithPhone(Band::GHz5, std::nullopt));
    sim.injectFault(gatewaysim::Fault::delay(3).on(kTopologyCall));
    startStep();
    settle(0.5);
    ASSERT_TRUE(screen()->isTesting());
    platform::UIReport::reset();
    ASSERT_TRUE(ui.tapBarItem("Cancel")) << ui.lastFailure();
    settle(1);
    ASSERT_TRUE(hasText("Do you want to stop the installation?")) << this->StepFixture::screen();
    // The result arrives under the question: the overlay waits.
    ASSERT_TRUE(env.runUntilAdvancing([&] { return screen()->state() == KSConnectionTestStateNoResult; }, 10));
    settle(1);
    EXPECT_TRUE(hasText("Do you want to stop the installation?"));
    EXPECT_FALSE(hasText("Something went wrong"));
    std::vector<std::shared_ptr<KSOverlayErrorCoordinator>> overlays;
    for (const auto& child : step->childCoordinators())
        if (auto overlay = std::dynamic_pointer_cast<KSOverlayErrorCoordinator>(child)) overlays.push_back(overlay);
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_TRUE(overlays.front()->isWaitingToShow());

    ASSERT_TRUE(ui.tapButton("Continue installation")) << ui.lastFailure();
    settle(1);
    EXPECT_TRUE(hasText("Something went wrong")) << this->StepFixture::screen();
    EXPECT_TRUE(reported("state MeshelInstallation/ConnectWlan/NotReachable"));
    EXPECT_FALSE(overlays.front()->isWaitingToShow());
    EXPECT_EQ(step->childCoordinators(), std::vector<std::shared_ptr<KSCoordinator>>{overlays.front()})
        << "the question has gone, the overlay is the only child";
    EXPECT_EQ(platform::UIReport::count("presentation"), 0u) << platform::UIReport::lastMessage("presentation");

    // The overlay works as ever: its Cancel closes it and leaves the result with its buttons.
    ASSERT_TRUE(ui.tapButton("Cancel")) << ui.lastFailure();
    settle();
    EXPECT_TRUE(step->childCoordinators().empty());
    EXPECT_TRUE(button("Restart test").has_value());
    EXPECT_TRUE(results.empty());
}

// The result waits until 1.15 s after the start; a slower answer shows at once. The buttons come 0.2 s later.
TEST_F(ConnectionTestTest, MinimumDisplayTimeAndTheHandOver) {
    struct Row {
        double answerAfter;
        double shownAfter;
    };
    const Row rows[] = {{0.4, 1.15}, {3.0, 3.0}, {1.15, 1.15}};
    startGateway(homeWithPhone(Band::GHz5, -70));
    startStep();
    ASSERT_TRUE(waitForResult());  // logged in now: later tests take only the answer's time
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answerAfter);
        recorder->events.clear();
        recorder->times.clear();
        sim.injectFault(gatewaysim::Fault::delay(row.answerAfter).on(kTopologyCall));
        ASSERT_TRUE(ui.tapButton("Restart test"));
        env.runUntilIdle();
        const double started = recorder->timeOf("state MeshelInstallation/ConnectWlan/Testing");
        ASSERT_GE(started, 0);
        EXPECT_EQ(button("Testing...").value_or(platform::UIElement{}).enabled, false);
        EXPECT_FALSE(button("Next").value_or(platform::UIElement{}).enabled);
        env.runUntil([&] { return sim.heldRequestCount() == 1; });
        ASSERT_TRUE(env.runUntilAdvancing([&] { return screen()->state() != KSConnectionTestStateTesting; }, 10));
        EXPECT_NEAR(recorder->timeOf("state MeshelInstallation/ConnectWlan/ConnectionGood") - started, row.shownAfter, 1e-6);
        // 0.2 s of hand-over: the buttons still read "testing" and stay disabled.
        env.fastForwardBy(0.15);
        EXPECT_TRUE(button("Testing...").has_value());
        env.fastForwardBy(0.1);
        ASSERT_TRUE(button("Restart test").has_value());
        EXPECT_TRUE(button("Restart test")->enabled);
        EXPECT_TRUE(button("Next")->enabled);
    }
}

TEST_F(ConnectionTestTest, RetryAndContinue) {
    startGateway(homeWithPhone(Band::GHz24, -80));
    startStep();
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(screen()->state(), KSConnectionTestStatePoor);
    ASSERT_TRUE(ui.tapButton("Restart test"));
    settle(0.1);
    EXPECT_EQ(screen()->state(), KSConnectionTestStateTesting);
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(topologyCalls(), 2u);
    ASSERT_TRUE(ui.tapButton("Next"));
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{
                                    "state MeshelInstallation/ConnectWlan/Testing",
                                    "state MeshelInstallation/ConnectWlan/ConnectionPoor",
                                    "action MeshelInstallation/ConnectWlan/ConnectionPoor/Retry",
                                    "state MeshelInstallation/ConnectWlan/Testing",
                                    "state MeshelInstallation/ConnectWlan/ConnectionPoor",
                                    "action MeshelInstallation/ConnectWlan/ConnectionPoor/Continue",
                                    "state MeshelInstallation/SwitchOn",
                                }));
    EXPECT_EQ(ui.title(), "Switch on");
    // Back from the switch-on tips shows the test again, which measures again.
    ASSERT_TRUE(ui.tapBarItem("Back"));
    settle(0.5);
    EXPECT_EQ(screen()->state(), KSConnectionTestStateTesting);
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(topologyCalls(), 3u);
    EXPECT_TRUE(results.empty());
}

enum class Leave { Back, SwipeBack, StopInstallation };

// Leaving while the test measures: no result is shown, nothing more is asked of the gateway.
TEST_F(ConnectionTestTest, LeavingWhileMeasuringStopsTheTest) {
    struct Row {
        const char* name;
        Leave how;
        std::uint64_t result;
    };
    const Row rows[] = {{"Back", Leave::Back, 0}, {"swipe back", Leave::SwipeBack, 0}, {"stop", Leave::StopInstallation, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (!sim.isRunning()) startGateway(homeWithPhone(Band::GHz5, -50));
        step.reset();
        results.clear();
        recorder->events.clear();
        recorder->times.clear();
        const auto callsBefore = topologyCalls();
        sim.injectFault(gatewaysim::Fault::delay(5).on(kTopologyCall));
        startStep();
        settle(1);
        ASSERT_TRUE(screen()->isTesting());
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
        }
        settle(10);
        EXPECT_EQ(results, std::vector<std::uint64_t>{row.result});
        EXPECT_FALSE(screen()->isTesting());
        EXPECT_EQ(screen()->state(), KSConnectionTestStateTesting);
        EXPECT_FALSE(reported("state MeshelInstallation/ConnectWlan/ConnectionExcellent"));
        EXPECT_EQ(topologyCalls(), callsBefore + 1);
        if (row.how == Leave::StopInstallation) {
            // The wizard closes as a whole; here the screen stays, without a test.
            EXPECT_TRUE(reported("action MeshelInstallation/ConnectWlan/Testing/Cancel"));
            nav->popToRootViewController(false);
            settle();
        } else {
            EXPECT_EQ(ui.title(), "Host home");
        }
    }
}

}  // namespace

namespace {

TEST(PairingScreensFactory, EachCallMakesANewScreenOfItsStoryboard) {
    auto pairing1 = kestrune::KSMZViewControllersFactory::interactivePairingViewController();
    auto pairing2 = kestrune::KSMZViewControllersFactory::interactivePairingViewController();
    auto test1 = kestrune::KSMZViewControllersFactory::connectionTestViewController();
    auto test2 = kestrune::KSMZViewControllersFactory::connectionTestViewController();
    ASSERT_TRUE(pairing1 && pairing2 && test1 && test2);
    EXPECT_NE(pairing1, pairing2);
    EXPECT_NE(test1, test2);
    EXPECT_FALSE(pairing1->isViewLoaded());
    EXPECT_FALSE(test1->isViewLoaded());
}

}  // namespace
