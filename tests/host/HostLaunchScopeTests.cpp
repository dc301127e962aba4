// Each launch is a scope of its own, through the terminal host in script mode against a gateway of the test's
// own: a flow launched over another and ended (by its Back, its swipe back, or the host's cancel of either flow)
// leaves the older flow working; a change the user confirmed just before a flow ends reaches the gateway, whatever
// ends it (the newer flow's end leaves the older flow's change alone); and a flow whose calls the gateway keeps
// waiting tells the host of its end at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

using gatewaysim::Fault;
using kestrune::testing::GatewayCall;
using kestrune::testing::HostGatewayRun;

namespace {

HostGatewayRun runOnTheTypicalHome(const std::string& script,
                                   const std::function<void(gatewaysim::GatewaySimulator&)>& prepare = nullptr) {
    return kestrune::testing::runHostScriptNotingLines("typical-home", {"--model", "1", "--firmware", "10.01.14"},
                                                       script, prepare);
}

/// The host's "[host] ... ended" lines, in order.
std::vector<std::size_t> endedLines(const HostGatewayRun& run) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const auto& text = run.lines[i].text;
        if (text.rfind("[host] ", 0) == 0 && text.size() > 6 && text.compare(text.size() - 6, 6, " ended") == 0)
            out.push_back(i);
    }
    return out;
}

std::string callNames(const std::vector<GatewayCall>& calls) {
    std::string out;
    for (const auto& call : calls) out += "\n  " + call.callName;
    return out;
}

// ---- A flow launched over another --------------------------------------------------------------------------

struct Overlap {
    const char* name;
    const char* olderButton;  // the home screen's button that launches the older flow (launch 1)
    const char* older;        // its console name, for "cancel FLOW"
    const char* olderEnded;
    const char* newer;        // launched over it (launch 2)
    const char* newerEnded;
    const char* use;          // what the user does on the older flow once it is back: a screen that reads the gateway
};

struct NewerEnd {
    const char* name;
    std::string (*command)(const Overlap&);
};

void PrintTo(const Overlap& o, std::ostream* os) { *os << o.name; }
void PrintTo(const NewerEnd& e, std::ostream* os) { *os << e.name; }

const Overlap kOverlaps[] = {
    {"WiFiTestOverTheDeviceList", "Device list", "device-list", "[host] device list (launch 1) ended", "wifi-test",
     "[host] Wi-Fi test (launch 2) ended", "tap Printer"},
    {"DeviceListOverExtenderSetup", "Extender setup", "extender-setup", "[host] extender setup (launch 1) ended",
     "device-list", "[host] device list (launch 2) ended", "tap Meshel office"},
};

const NewerEnd kNewerEnds[] = {
    {"ItsBack", [](const Overlap&) { return std::string("back"); }},
    // The root's own finish, at once (no hide first).
    {"ItsSwipeBack", [](const Overlap&) { return std::string("swipe back"); }},
    {"TheHostsCancelOfTheNewer", [](const Overlap& o) { return std::string("cancel ") + o.newer; }},
    // The older flow's cancel call runs the teardown in the slot: the newer flow's.
    {"TheHostsCancelOfTheOlder", [](const Overlap& o) { return std::string("cancel ") + o.older; }},
};

class LaunchOverTest : public ::testing::TestWithParam<std::tuple<Overlap, NewerEnd>> {};

// The newer flow ends: the older one is back on screen, a screen it opens reads the gateway and reports its
// analytics, and it ends by its own Back with its "ended" line once; the host's home is back.
TEST_P(LaunchOverTest, TheOlderFlowKeepsWorkingAndEndsByItsBack) {
    const auto& [o, end] = GetParam();
    const std::string endCommand = end.command(o);
    const auto run = runOnTheTypicalHome(std::string("tap ") + o.olderButton + "\nwait 3\nlaunch " + o.newer +
                                         "\nwait 3\n" + endCommand + "\nwait 3\n" + o.use +
                                         "\nwait 6\nback\nwait 2\nback\nwait 3\nquit\n");
    const auto& t = run.transcript;
    ASSERT_EQ(run.count(o.newerEnded), 1u) << t;
    const auto newerEnded = run.find(o.newerEnded);
    ASSERT_LT(run.find("> " + endCommand), newerEnded) << t;
    const auto used = run.find(std::string("> ") + o.use, newerEnded);
    const auto leaving = run.find("> back", used);
    ASSERT_LT(leaving, run.lines.size()) << t;
    EXPECT_FALSE(run.callsBetween(used, leaving).empty()) << "the older flow's calls no longer reach the gateway\n" << t;
    EXPECT_LT(run.find("[analytics] ", used), leaving) << "the older flow's analytics no longer reach the host\n" << t;

    ASSERT_EQ(run.count(o.olderEnded), 1u) << t;
    const auto olderEnded = run.find(o.olderEnded);
    EXPECT_GT(olderEnded, run.find("> back", leaving + 1)) << "the older flow did not end by its Back\n" << t;
    EXPECT_LT(run.find("== Kestrune host ==", olderEnded), run.lines.size()) << t;
    EXPECT_EQ(run.count(o.newerEnded), 1u) << t;
    EXPECT_EQ(run.find("refused"), run.lines.size()) << t;
    EXPECT_TRUE(run.callsBegunAfter(olderEnded).empty()) << "after the end:" << callNames(run.callsBegunAfter(olderEnded));
}

INSTANTIATE_TEST_SUITE_P(Flows, LaunchOverTest,
                         ::testing::Combine(::testing::ValuesIn(kOverlaps), ::testing::ValuesIn(kNewerEnds)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---- A change confirmed just before an end ------------------------------------------------------------------

constexpr const char* kOfficeExtender = "3C:58:5D:10:20:02";
constexpr const char* kToTheOfficeExtender = "tap Extender setup\nwait 2\ntap Meshel office\nwait 1\n";
constexpr const char* kToTheTablet = "tap Device list\nwait 3\ntap Tablet\nwait 2\n";

bool bodyHas(const GatewayCall& call, const std::string& part) { return call.body.find(part) != std::string::npos; }

struct ConfirmedChange {
    const char* name;
    const char* flow;     // its console name: what "launch" starts again
    const char* ended;    // the "[host] ... ended" line of that flow (launches numbered or not)
    std::string confirm;  // the walk to the screen and the touches; the last one just before the end
    std::function<void(gatewaysim::GatewaySimulator&)> prepare;
    std::function<void(const std::vector<GatewayCall>&)> expectSent;
};

struct Ending {
    const char* name;
    std::string (*commands)(const ConfirmedChange&);
    std::size_t ends;  // "ended" lines once it is over
};

void PrintTo(const ConfirmedChange& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

const ConfirmedChange kChanges[] = {
    // 30 on its way to a gateway that answers it 3 s late, then 60 in its wait: 60 is the gateway's last word.
    {"TheLastBrightness", "extender-setup", "extender setup",
     std::string(kToTheOfficeExtender) + "slider Light brightness 30\nwait 1.2\nslider Light brightness 60\nwait 0.3\n",
     [](gatewaysim::GatewaySimulator& sim) {
         sim.injectFault(Fault::delay(3.0).on(std::string("Devices/Device/") + kOfficeExtender + "/SSW/LED/Status:set"));
     },
     [](const std::vector<GatewayCall>& calls) {
         std::vector<std::string> sets;
         for (const auto& call : calls)
             if (call.callName.find("SSW/LED/Status:set") != std::string::npos) sets.push_back(call.body);
         ASSERT_FALSE(sets.empty()) << "no brightness reached the gateway";
         EXPECT_NE(sets.back().find("\"Brightness\":60"), std::string::npos) << sets.back();
     }},
    // Done starts the rename's 1.0 s wait; the end comes 0.2 s into it.
    {"ANameAfterDone", "extender-setup", "extender setup",
     std::string(kToTheOfficeExtender) + "tap Name\nwait 1\nclear\ntype Attic\ntap Done\nwait 0.2\n", nullptr,
     [](const std::vector<GatewayCall>& calls) {
         EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& c) { return bodyHas(c, "Attic"); }))
             << "the name did not reach the gateway" << callNames(calls);
     }},
    {"ADeviceNameAfterDone", "device-list", "device list",
     std::string(kToTheTablet) + "tap Name\nwait 1\nclear\ntype Den-tablet\ntap Done\nwait 0.2\n", nullptr,
     [](const std::vector<GatewayCall>& calls) {
         EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& c) { return bodyHas(c, "Den-tablet"); }))
             << "the name did not reach the gateway" << callNames(calls);
     }},
    // Item 6 of the icon choice is the laptop.
    {"AnIcon", "device-list", "device list", std::string(kToTheTablet) + "tap Icon\nwait 1\ntap 6\nwait 0.1\n", nullptr,
     [](const std::vector<GatewayCall>& calls) {
         EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                 [](const auto& c) { return bodyHas(c, "\"DeviceType\":\"laptop\""); }))
             << "the icon did not reach the gateway" << callNames(calls);
     }},
    {"AnUnpair", "extender-setup", "extender setup",
     std::string(kToTheOfficeExtender) + "tap Remove this Meshel\nwait 1\ntap Remove\n", nullptr,
     [](const std::vector<GatewayCall>& calls) {
         EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                 [](const auto& c) { return c.callName.find(":unpair") != std::string::npos; }))
             << "the unpair did not reach the gateway" << callNames(calls);
     }},
};

const Ending kEndings[] = {
    {"TheHostsCancel", [](const ConfirmedChange&) { return std::string("cancel\n"); }, 1},
    // The flow launched again at once and cancelled too: the second end leaves the first one's change alone.
    {"TheHostsCancelThenALaunchCancelled",
     [](const ConfirmedChange& c) { return std::string("cancel\nlaunch ") + c.flow + "\ncancel\n"; }, 2},
    // A flow launched over it and cancelled at once; the flow itself is cancelled later.
    {"ALaunchOverItCancelled",
     [](const ConfirmedChange& c) {
         return std::string("launch wifi-test\ncancel wifi-test\nwait 5\ncancel ") + c.flow + "\n";
     },
     2},
    // The host's quit ends the flow as its cancel does (and the script with it).
    {"TheHostsQuit", [](const ConfirmedChange&) { return std::string("quit\n"); }, 1},
};

class ConfirmedBeforeTheEndTest : public ::testing::TestWithParam<std::tuple<ConfirmedChange, Ending>> {};

TEST_P(ConfirmedBeforeTheEndTest, ReachesTheGatewayAndNothingFollowsTheLastEnd) {
    const auto& [c, ending] = GetParam();
    const auto run = runOnTheTypicalHome(c.confirm + ending.commands(c) + "wait 30\nquit\n", c.prepare);
    const auto& t = run.transcript;
    EXPECT_EQ(run.find("refused"), run.lines.size()) << t;
    const auto ended = endedLines(run);
    ASSERT_EQ(ended.size(), ending.ends) << t;
    c.expectSent(run.calls);
    const std::size_t last = ended.back();
    EXPECT_TRUE(run.callsBegunAfter(last).empty())
        << "after the last end:" << callNames(run.callsBegunAfter(last)) << "\n" << t;
}

INSTANTIATE_TEST_SUITE_P(Changes, ConfirmedBeforeTheEndTest,
                         ::testing::Combine(::testing::ValuesIn(kChanges), ::testing::ValuesIn(kEndings)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---- The host quits at once after a change -------------------------------------------------------------------

struct Quitting {
    const char* name;
    std::string last;  // after the rename's return: how the host is ended
    std::vector<std::string> ended;
};
void PrintTo(const Quitting& q, std::ostream* os) { *os << q.name; }

class QuitAfterARenameTest : public ::testing::TestWithParam<Quitting> {};

// A rename confirmed by return ("Renaming..." on the screen) and the host ended at once: the name reaches the gateway
// and is answered before the host is told that the flow ended, and the host ends only then.
TEST_P(QuitAfterARenameTest, TheNameReachesTheGatewayBeforeTheHostEnds) {
    const auto& q = GetParam();
    const auto run = runOnTheTypicalHome(std::string(kToTheTablet) + "tap Name\nwait 1\nclear\ntype Den-tablet\nreturn\n" +
                                         q.last);
    const auto& t = run.transcript;
    const auto returned = run.find("> return");
    ASSERT_LT(run.find("Renaming...", returned), run.lines.size()) << "the rename was not confirmed\n" << t;
    const auto quit = q.last.empty() ? returned : run.find("> " + q.last.substr(0, q.last.find('\n')), returned);
    ASSERT_LT(quit, run.lines.size()) << t;
    EXPECT_EQ(run.callsBetween(returned, quit).size(), 0u) << "the rename left before the host was asked to end\n" << t;
    const auto ended = endedLines(run);
    ASSERT_EQ(ended.size(), q.ended.size()) << t;
    for (std::size_t i = 0; i < ended.size(); ++i) EXPECT_EQ(run.lines[ended[i]].text, q.ended[i]) << t;
    const auto listEnded = std::find_if(ended.begin(), ended.end(), [&run](std::size_t line) {
        return run.lines[line].text.find("device list") != std::string::npos;
    });
    ASSERT_NE(listEnded, ended.end()) << t;
    const auto renames = run.callsBetween(quit, *listEnded);
    EXPECT_TRUE(std::any_of(renames.begin(), renames.end(),
                            [](const GatewayCall& c) { return c.callName.find(":set") != std::string::npos &&
                                                              bodyHas(c, "Den-tablet"); }))
        << "the name did not reach the gateway before the end" << callNames(run.calls) << "\n" << t;
    EXPECT_EQ(ended.back() + 1, run.lines.size()) << "the host went on after its last flow ended\n" << t;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, QuitAfterARenameTest,
    ::testing::Values(Quitting{"Quit", "quit\n", {"[host] device list ended"}},
                      // The script's end, as Ctrl-D or the end of a pipe.
                      Quitting{"TheEndOfTheInput", "", {"[host] device list ended"}},
                      // Both launches end, the newer first; each is told once.
                      Quitting{"ExitWithAFlowLaunchedOverIt", "launch wifi-test\nexit\n",
                               {"[host] Wi-Fi test (launch 2) ended", "[host] device list (launch 1) ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Ends on a gateway that keeps the flow's calls waiting ---------------------------------------------------

struct WaitingGateway {
    const char* name;
    std::function<void(gatewaysim::GatewaySimulator&)> prepare;
    const char* script;  // up to the end the host asks for, its last command
};
void PrintTo(const WaitingGateway& w, std::ostream* os) { *os << w.name; }

class TellsTheHostAtOnceTest : public ::testing::TestWithParam<WaitingGateway> {};

// The host hears of the end within a second of simulated time, once, and the list's read never goes out.
TEST_P(TellsTheHostAtOnceTest, WithinASecond) {
    const auto& w = GetParam();
    const auto run = runOnTheTypicalHome(std::string(w.script) + "\nwait 60\nquit\n", w.prepare);
    const auto& t = run.transcript;
    const std::string lastCommand = std::string(w.script).substr(std::string(w.script).rfind('\n') + 1);
    const auto asked = run.find("> " + lastCommand, run.find("> tap Device list"));
    ASSERT_EQ(run.count("[host] device list ended"), 1u) << t;
    const auto ended = run.find("[host] device list ended");
    ASSERT_LT(asked, ended) << t;
    EXPECT_LT(run.lines[ended].time - run.lines[asked].time, 1.0) << "the host waited for a call nobody wants\n" << t;
    for (const auto& call : run.callsBegunAfter(asked))
        EXPECT_NE(call.callName, "Devices.Device.HGW:topology") << "the list's read went out after all\n" << t;
}

INSTANTIATE_TEST_SUITE_P(
    Gateways, TellsTheHostAtOnceTest,
    ::testing::Values(
        // The host's own booster status query holds the connector's one-at-a-time queue on a gateway that never
        // answers; the device list's first read waits behind it when the host cancels.
        WaitingGateway{"ACancelledReadQueuedBehindTheHostsQuery",
                       [](gatewaysim::GatewaySimulator& sim) { sim.injectFault(Fault::hang(1000)); },
                       "tap Booster status\nwait 1\ntap Device list\nwait 1\ncancel"},
        // The gateway answers the login 8 s late; the user presses Back meanwhile.
        WaitingGateway{"BackDuringALoginAnsweredLate",
                       [](gatewaysim::GatewaySimulator& sim) {
                           sim.injectFault(
                               Fault::delay(8.0).on("sah.Device.Information:createContext").includingLogin());
                       },
                       "tap Device list\nwait 1\nback"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
