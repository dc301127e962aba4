// The host ends the booster flow while something of it runs: the landing's check in its wait or its read, the
// status table's refresh, pairing detection, and a button of the wizard or of an overlay pressed just before
// (Stop installation, Done, Restart, the not-found OK, the connection-lost OK), with the gateway answering,
// failing and slow. Every time the host hears of the end once, and after that nothing of the flow runs: no
// request reaches the gateway, nothing is reported, and no booster object logs a line.
#include <mutex>

#include "BoosterWizardTestSupport.h"
#include "support/KSHostProtocols.h"

using namespace kestrune;
using namespace booster;
using gatewaysim::Fault;

namespace {

using Lines = std::vector<std::string>;

enum class Gateway { Answering, Failing, Slow };

enum class Moment {
    LandingWait,         // the landing's check in its 1.0 s wait
    LandingRead,         // its first read on the way
    StatusTableRefresh,  // the status table's refresh reading
    Detection,           // pairing detection polling
    WizardStop,          // Stop installation in the question
    WizardDone,          // Done on installation complete
    WizardRestart,       // Restart after the second time-out
    NotFoundOK,          // OK on the first time-out ("Skyrel not found")
    ConnectionLostOK,    // OK on the status table's connection-lost overlay
};

struct EndingCase {
    std::string name;
    Moment moment;
    Gateway gateway;
    double cancelAfter;  // seconds between the last touch (or the moment) and the host's cancel
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

class BoosterEndingTest : public BoosterWizardFixture, public ::testing::WithParamInterface<EndingCase> {
public:
    std::shared_ptr<LineRecorder> logger = std::make_shared<LineRecorder>();
    std::size_t requestsAtEnd = 0, eventsAtEnd = 0, linesAtEnd = 0;

    BoosterEndingTest() {
        client->setClientLogger(logger);
        onEnded = [this] {
            requestsAtEnd = sim.requestLog().size();
            eventsAtEnd = recorder->events.size();
            linesAtEnd = logger->size();
        };
    }
    ~BoosterEndingTest() override {
        client->cancelBoosterSetup();
        env.runUntilIdle();
        client->setClientLogger(nullptr);
    }

    void breakTheGateway() {
        switch (GetParam().gateway) {
            case Gateway::Answering: break;
            case Gateway::Failing: sim.injectFault(Fault::dropConnection(1000)); break;
            case Gateway::Slow: sim.injectFault(Fault::delay(8.0, 1000)); break;
        }
    }
    /// A button that may sit on an overlay; its transition is left running.
    void press(const std::string& what) {
        ASSERT_TRUE(ui.tapButton(what)) << what << ": " << ui.lastFailure() << "\n" << screen();
    }
    /// The WLAN road up to the Wi-Fi pairing screen, the booster never found.
    void walkToPairing() {
        openWizard();
        walkToConnectionType();
        tap("By Wi-Fi");
        ASSERT_EQ(ui.title(), "Wi-Fi pairing") << screen();
    }
    void timeOut() {
        tap("Next");
        ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Skyrel not found"); }, 200)) << screen();
        env.fastForwardBy(1.0);
    }
    /// Brings the flow to the moment, the gateway in its condition from there on, and presses its last button.
    void reachTheMoment() {
        switch (GetParam().moment) {
            case Moment::LandingWait:
                sim.changeBooster(boosterNotInstalled());
                breakTheGateway();
                launch();
                env.fastForwardBy(0.5);
                break;
            case Moment::LandingRead:
                sim.changeBooster(boosterNotInstalled());
                breakTheGateway();
                launch();
                env.fastForwardBy(1.0);
                break;
            case Moment::StatusTableRefresh: {
                launch();
                ASSERT_TRUE(waitForState(KSHXLandingViewStateBoosterStatus));
                const double shown = env.now();
                breakTheGateway();
                env.fastForwardTo(shown + 5.0);
                break;
            }
            case Moment::Detection:
                walkToPairing();
                tap("Next");
                env.fastForwardBy(6.0);
                breakTheGateway();
                env.fastForwardBy(5.0);
                break;
            case Moment::WizardStop:
                openWizard();
                tap("Next");
                tap("Cancel");
                breakTheGateway();
                press("Stop installation");
                break;
            case Moment::WizardDone:
                openWizard();
                walkToConnectionType();
                tap("By cable");
                tap("Next");
                sim.changeBooster({{"present", true}, {"active", true}});
                tap("Next");
                env.fastForwardBy(2.0);
                tap("Next");
                ASSERT_EQ(ui.title(), "Installation complete") << screen();
                breakTheGateway();
                press("Done");
                break;
            case Moment::WizardRestart:
                walkToPairing();
                timeOut();
                tap("OK");
                timeOut();
                breakTheGateway();
                press("Restart installation");
                break;
            case Moment::NotFoundOK:
                walkToPairing();
                timeOut();
                breakTheGateway();
                press("OK");
                break;
            case Moment::ConnectionLostOK:
                launch();
                ASSERT_TRUE(waitForState(KSHXLandingViewStateBoosterStatus));
                sim.injectFault(Fault::noStatus(1).on("NMC/WWAN:getWWanMode"));
                ASSERT_TRUE(env.runUntilAdvancing([&] { return hasText("Connection lost"); }, 20)) << screen();
                env.fastForwardBy(1.0);
                breakTheGateway();
                press("OK");
                break;
        }
    }
};

TEST_P(BoosterEndingTest, TheHostsCancelEndsTheFlowOnceAndNothingOfItRunsAfter) {
    reachTheMoment();
    if (HasFatalFailure()) return;
    env.fastForwardBy(GetParam().cancelAfter);
    ASSERT_EQ(completions, 0);
    std::weak_ptr<KSHXMainCoordinator> flow = root();
    client->cancelBoosterSetup();
    env.runUntilIdle();
    env.fastForwardBy(60.0);
    env.runUntilIdle();

    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(flow.lock());
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_FALSE(nav->presentedViewController());
    const auto log = sim.requestLog();
    Lines late;
    for (std::size_t i = requestsAtEnd; i < log.size(); ++i) late.push_back(log[i].callName);
    EXPECT_TRUE(late.empty()) << ::testing::PrintToString(late);
    EXPECT_EQ(recorder->events.size(), eventsAtEnd) << ::testing::PrintToString(recorder->events);
    const auto lines = logger->boosterLinesFrom(linesAtEnd);
    EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);

    client->cancelBoosterSetup();  // nothing left to end
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
}

std::vector<EndingCase> endingCases() {
    struct MomentRow {
        const char* name;
        Moment moment;
        std::vector<double> cancelAfter;
    };
    const std::vector<MomentRow> moments = {
        {"LandingWait", Moment::LandingWait, {0.0}},
        {"LandingRead", Moment::LandingRead, {0.2}},
        {"StatusTableRefresh", Moment::StatusTableRefresh, {0.2}},
        {"Detection", Moment::Detection, {0.0}},
        {"WizardStop", Moment::WizardStop, {0.0, 0.2, 0.5}},
        {"WizardDone", Moment::WizardDone, {0.0, 0.2, 0.5}},
        {"WizardRestart", Moment::WizardRestart, {0.2}},
        {"NotFoundOK", Moment::NotFoundOK, {0.0, 0.2, 0.5}},
        {"ConnectionLostOK", Moment::ConnectionLostOK, {0.0, 0.2, 0.5}},
    };
    const std::vector<std::pair<const char*, Gateway>> gateways = {
        {"Answering", Gateway::Answering}, {"Failing", Gateway::Failing}, {"Slow", Gateway::Slow}};
    std::vector<EndingCase> cases;
    for (const auto& m : moments)
        for (const auto& [gatewayName, gateway] : gateways)
            for (const double after : m.cancelAfter) {
                const int tenths = static_cast<int>(after * 10 + 0.5);
                cases.push_back({std::string(m.name) + "_" + gatewayName + "_CancelAfter" + std::to_string(tenths) +
                                     "Tenths",
                                 m.moment, gateway, after});
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Moments, BoosterEndingTest, ::testing::ValuesIn(endingCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
