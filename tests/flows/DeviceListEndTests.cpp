// Nothing of the device list reaches the gateway, or the host's listener, after the host is told the flow ended:
// ended by Back, by the host's cancel while it loads or refreshes, and by the host's cancel right after a rename
// or an icon change was confirmed, with the gateway answering, failing and slow.
#include <algorithm>
#include <tuple>

#include "DetailsTestSupport.h"
#include "flows/rename/KSRenameViewController.h"
#include "support/HostScript.h"

using namespace kestrune;
using gatewaysim::Fault;

namespace {

enum class EndGateway { Answering, Failing, Slow };

std::ostream& operator<<(std::ostream& out, EndGateway g) {
    switch (g) {
        case EndGateway::Answering: return out << "Answering";
        case EndGateway::Failing: return out << "Failing";
        case EndGateway::Slow: return out << "Slow";
    }
    return out;
}

class DeviceListEndFixture : public details::DetailsFixture {
public:
    // What there was when the host was told; shared with the completion, which the base fixture's destructor
    // may run (its cancel) when this part of the fixture has gone.
    struct EndRecord {
        std::size_t requests = 0;  // logged by the end
        gatewaysim::GatewaySimulator::TrafficMark traffic;
        std::size_t analytics = 0;
    };
    std::shared_ptr<EndRecord> end = std::make_shared<EndRecord>();

    void launchRecordingTheEnd() {
        client->launchDeviceListFlowWithNavigationController(
            nav, [record = end, completions = &completions, sim = &sim, recorder = recorder] {
                ++*completions;
                record->requests = sim->requestCount();
                record->traffic = sim->trafficMark();
                record->analytics = recorder->events.size();
            });
        env.runUntilIdle();
    }
    /// From here on every call but the login fails, or is answered 4 s late.
    void gatewayTurns(EndGateway gateway) {
        if (gateway == EndGateway::Failing) sim.injectFault(Fault::httpStatus(500, 1000));
        if (gateway == EndGateway::Slow) sim.injectFault(Fault::delay(4.0, 1000));
    }
    bool openPrinter() {
        if (!waitFor<KSDeviceListViewController>()) return false;
        settle();
        if (!ui.tapRowWithText("Printer")) return false;
        settle();
        return ui.title() == "Printer";
    }
    /// The printer's rename step, with a new name typed and not yet confirmed.
    bool typeANewPrinterName() {
        if (!openPrinter() || !ui.tapRowWithText("Name")) return false;
        settle();
        return ui.clearText(KSRenameViewController::kNameFieldId) &&
               ui.typeText("Office-printer", KSRenameViewController::kNameFieldId);
    }
    bool cancel() {
        client->cancelDeviceListFlow();
        return true;
    }
    std::vector<std::string> callsAfterTheEnd() const {
        return sim.callsBegunSince(end->traffic);
    }
    std::vector<std::string> analyticsAfterTheEnd() const {
        return std::vector<std::string>(recorder->events.begin() + static_cast<std::ptrdiff_t>(
                                                                       std::min(end->analytics, recorder->events.size())),
                                        recorder->events.end());
    }
};

struct EndScenario {
    const char* name;
    /// Walks to the moment before the end, turns the gateway at the point the scenario says, and ends the flow.
    std::function<bool(DeviceListEndFixture&, EndGateway)> run;
    /// The user confirmed a change of the printer (a name, an icon) just before the end: it reaches the gateway
    /// before the host is told.
    bool confirmsAChange = false;
};

constexpr const char* kPrinterSet = "Devices.Device.3C:2A:F4:0B:55:07:set";

std::ostream& operator<<(std::ostream& out, const EndScenario& s) { return out << s.name; }

const EndScenario kEndScenarios[] = {
    {"BackHalfASecondIn",
     [](DeviceListEndFixture& f, EndGateway g) {
         f.gatewayTurns(g);
         f.launchRecordingTheEnd();
         f.env.fastForwardBy(0.5);  // the push has ended and the first request has just left
         return f.ui.tapBarItem("Back");
     }},
    {"CancelWhileLoading",
     [](DeviceListEndFixture& f, EndGateway g) {
         f.gatewayTurns(g);
         f.launchRecordingTheEnd();
         f.env.fastForwardBy(0.6);
         return f.cancel();
     }},
    {"CancelDuringASilentRefresh",
     [](DeviceListEndFixture& f, EndGateway g) {
         f.launchRecordingTheEnd();
         if (!f.waitFor<KSDeviceListViewController>()) return false;
         f.settle(0.1);
         f.gatewayTurns(g);
         f.env.fastForwardBy(5.0);  // the refresh timer has fired
         return f.cancel();
     }},
    {"BackDuringASilentRefresh",
     [](DeviceListEndFixture& f, EndGateway g) {
         f.launchRecordingTheEnd();
         if (!f.waitFor<KSDeviceListViewController>()) return false;
         f.settle(0.1);
         f.gatewayTurns(g);
         f.env.fastForwardBy(5.0);
         return f.ui.tapBarItem("Back");
     }},
    {"CancelRightAfterARenameIsConfirmed",
     [](DeviceListEndFixture& f, EndGateway g) {
         f.launchRecordingTheEnd();
         if (!f.typeANewPrinterName()) return false;
         f.gatewayTurns(g);
         return f.ui.tapBarItem("Done") && f.cancel();
     },
     true},
    {"CancelDuringTheRenamesWait",
     [](DeviceListEndFixture& f, EndGateway g) {
         f.launchRecordingTheEnd();
         if (!f.typeANewPrinterName()) return false;
         f.gatewayTurns(g);
         if (!f.ui.tapBarItem("Done")) return false;
         f.env.fastForwardBy(0.6);  // the activity is up; the name waits its second
         return f.cancel();
     },
     true},
    {"CancelRightAfterAnIconIsChosen",
     [](DeviceListEndFixture& f, EndGateway g) {
         f.launchRecordingTheEnd();
         if (!f.openPrinter() || !f.ui.tapRowWithText("Icon")) return false;
         f.settle();
         f.gatewayTurns(g);
         return f.ui.tapItem(0, 0) && f.cancel();  // "generic": not the printer's own icon
     },
     true},
};

class DeviceListEndTest : public DeviceListEndFixture,
                          public ::testing::WithParamInterface<std::tuple<EndScenario, EndGateway>> {};

TEST_P(DeviceListEndTest, NothingReachesTheGatewayOrTheHostAfterTheEnd) {
    const auto& [scenario, gateway] = GetParam();
    ASSERT_TRUE(scenario.run(*this, gateway)) << ui.lastFailure();
    // A change the user confirmed and that is on its way (an icon chosen) is let finish first: on a slow or
    // failing gateway the host hears of the end once it has answered.
    ASSERT_TRUE(env.runUntilAdvancing([&] { return completions > 0; }, 40)) << "the host was not told";
    EXPECT_EQ(completions, 1);
    if (scenario.confirmsAChange) {
        const auto log = sim.requestLog();
        const auto sent = std::count_if(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(end->requests),
                                        [](const auto& r) { return r.callName == kPrinterSet; });
        EXPECT_GE(sent, 1) << "the change the user confirmed was dropped";
    }
    env.fastForwardBy(30.0);  // every wait, poll and retry of the flow would have run by now
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(callsAfterTheEnd(), std::vector<std::string>{});
    EXPECT_EQ(analyticsAfterTheEnd(), std::vector<std::string>{});
    EXPECT_EQ(nav->viewControllers(), platform::NavigationController::Stack{home});
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_FALSE(client->rootCoordinator(KSClientFlow::DeviceList));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DeviceListEndTest,
    ::testing::Combine(::testing::ValuesIn(kEndScenarios),
                       ::testing::Values(EndGateway::Answering, EndGateway::Failing, EndGateway::Slow)),
    [](const ::testing::TestParamInfo<std::tuple<EndScenario, EndGateway>>& info) {
        std::ostringstream name;
        name << std::get<0>(info.param) << std::get<1>(info.param);
        return name.str();
    });

// A name confirmed just before the host's cancel is sent by the ending flow, before the host hears of the end,
// also when the host launches the list again before the rename's second would have passed: the next launch is a
// new flow, which neither sends the old step's change nor waits for it, and shows the new name.
TEST_F(DeviceListEndFixture, ARenameWaitingItsSecondIsSentByTheEndingFlowNotTheNextLaunch) {
    launchRecordingTheEnd();
    ASSERT_TRUE(openPrinter());
    ASSERT_TRUE(ui.tapRowWithText("Name"));
    settle();
    ASSERT_TRUE(ui.clearText(KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.typeText("Office-printer", KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.tapBarItem("Done"));
    env.fastForwardBy(0.5);  // the activity is up; the name waits its second
    ASSERT_TRUE(cancel());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return completions == 1; }, 10));
    const auto log = sim.requestLog();
    ASSERT_EQ(std::count_if(log.begin(), log.end(), [](const auto& r) { return r.callName == kPrinterSet; }), 1)
        << "the name is sent once, before the host is told";
    launchRecordingTheEnd();
    env.fastForwardBy(10.0);
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    const auto later = sim.requestLog();
    EXPECT_EQ(std::count_if(later.begin(), later.end(), [](const auto& r) { return r.callName == kPrinterSet; }), 1)
        << "the next launch sent the old step's name again";
    const auto lines = listLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Office-printer"), lines.end()) << "the new name shows";
}

// The same in the host's script mode: no call reaches the gateway after the host prints the end, which it
// prints once.
struct EndScript {
    const char* name;
    const char* script;
    EndGateway gateway;  // from the start
};

std::ostream& operator<<(std::ostream& out, const EndScript& s) { return out << s.name; }

const EndScript kEndScripts[] = {
    {"BackHalfASecondIn", "tap Device list\nwait 0.5\ntap Back\nwait 15\nquit\n", EndGateway::Answering},
    {"BackHalfASecondInOnAFailingGateway", "tap Device list\nwait 0.5\ntap Back\nwait 15\nquit\n",
     EndGateway::Failing},
    {"BackHalfASecondInOnASlowGateway", "tap Device list\nwait 0.5\ntap Back\nwait 15\nquit\n", EndGateway::Slow},
    {"RenameDoneThenCancel",
     "tap Device list\nwait 2\ntap Printer\nwait 1\ntap Name\nwait 1\nclear\ntype Officeprinter\ntap Done\ncancel\n"
     "wait 15\nquit\n",
     EndGateway::Answering},
    {"IconThenCancel", "tap Device list\nwait 2\ntap Printer\nwait 1\ntap Icon\nwait 1\ntap 3\ncancel\nwait 15\nquit\n",
     EndGateway::Answering},
};

class DeviceListHostEndTest : public ::testing::TestWithParam<EndScript> {};

TEST_P(DeviceListHostEndTest, ScriptSendsNothingAfterTheEnd) {
    const auto& c = GetParam();
    const auto run = kestrune::testing::runHostScriptUntilTheEnd(
        "typical-home", {"--model", "1", "--firmware", "R4.2.1"}, c.script, "[host] device list ended",
        [&](gatewaysim::GatewaySimulator& sim) {
            if (c.gateway == EndGateway::Failing) sim.injectFault(Fault::httpStatus(500, 1000));
            if (c.gateway == EndGateway::Slow) sim.injectFault(Fault::delay(4.0, 1000));
        });
    EXPECT_EQ(run.ends, 1) << run.transcript;
    EXPECT_EQ(run.callsAfterTheEnd, std::vector<std::string>{});
    const auto end = run.transcript.find("[host] device list ended");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(run.transcript.find("[analytics]", end), std::string::npos) << run.transcript.substr(end);
    EXPECT_EQ(run.transcript.find("refused"), std::string::npos) << run.transcript;
}

INSTANTIATE_TEST_SUITE_P(Scripts, DeviceListHostEndTest, ::testing::ValuesIn(kEndScripts),
                         [](const ::testing::TestParamInfo<EndScript>& info) { return std::string(info.param.name); });

}  // namespace
