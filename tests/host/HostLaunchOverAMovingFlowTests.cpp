// A flow launched over another at a moment when the older flow is still doing something: its Back still popping,
// its teardown waiting for a screen change, a change the user confirmed on its way, a question, loader or wizard
// of its own up (and work started in it after the launch), a brightness waiting to leave. Each launch owns its
// screens, its state and its work: each is told its end exactly once, by its own Back or the host's cancel; the
// newest running launch's screen is on top and works; the newer flow's cancel is told within a second; the older
// flow's work finishes, and its screen, back on top, works until its own Back ends it; nothing reaches the gateway
// after the last end. Run through the terminal host in script mode against a gateway of the test's own.
//
// And every change the user confirms, with the host's cancel at once after it: it reaches the gateway once, and
// the host is told after it has answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

using gatewaysim::Fault;
using kestrune::testing::GatewayCall;
using kestrune::testing::HostGatewayRun;

namespace {

constexpr const char* kTablet = "DC:A9:04:61:30:06";
constexpr const char* kOffice = "3C:58:5D:10:20:02";

std::string renameCall(const char* key) { return std::string("Devices.Device.") + key + ":set"; }
std::string brightnessCall() { return std::string("Devices/Device/") + kOffice + "/SSW/LED/Status:set"; }
std::string unpairCall() { return std::string("Devices.Device.") + kOffice + ".SSW:unpair"; }

std::size_t callsNamed(const HostGatewayRun& run, const std::string& name) {
    std::size_t n = 0;
    for (const auto& call : run.calls)
        if (call.callName == name) ++n;
    return n;
}

std::string callNames(const std::vector<GatewayCall>& calls) {
    std::string out;
    for (const auto& call : calls) out += "\n  " + call.callName;
    return out;
}

/// Delays the next call named `name` by `seconds`.
std::function<void(gatewaysim::GatewaySimulator&)> delaying(std::string name, double seconds) {
    return [name, seconds](gatewaysim::GatewaySimulator& sim) { sim.injectFault(Fault::delay(seconds).on(name)); };
}

// ---- the walks --------------------------------------------------------------------------------------------------

const std::string kToTheList = "tap Device list\nwait 3\n";
const std::string kToTheTablet = kToTheList + "tap Tablet\nwait 2\n";
const std::string kToTheExtenders = "tap Extender setup\nwait 3\n";
const std::string kToTheOffice = kToTheExtenders + "tap Meshel office\nwait 1\n";
const std::string kToTheConnectionType =
    kToTheExtenders + "tap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n";
const std::string kToTheWPSIssue = kToTheConnectionType + "tap By Wi-Fi\nwait 2\n";
const std::string kToTheConnectionTest =
    kToTheWPSIssue + "tap Switch on WPS\nwait 12\ntap Skip\nwait 2\ntap Skip\nwait 2\ntap Next\nwait 2\n";
const std::string kToTheMergeIssue = kToTheConnectionType + "tap By cable\nwait 2\n";
const std::string kToTheHiddenNameIssue = kToTheMergeIssue + "tap Skip\nwait 2\ntap Skip\nwait 2\n";
const std::string kToTheWiFiTest = "tap Wi-Fi test\nwait 5\n";
const std::string kToTheBooster = "tap Booster\nwait 3\n";
std::string toTheBoosterCable() {
    std::string walk = kToTheBooster + "tap Install a Skyrel\nwait 1\n";
    for (int i = 0; i < 9; ++i) walk += "tap Next\nwait 1\n";
    return walk + "tap By cable\nwait 1\ntap Next\nwait 1\n";
}
// Ends the extender setup wizard, then the flow by its Back.
const std::string kStopTheWizardAndLeave = "tap Cancel\nwait 1\ntap Stop installation\nwait 3\nback\nwait 3\n";

// ---- a launch over a flow in motion ---------------------------------------------------------------------------

struct Moment {
    const char* name;
    const char* scenario;
    std::vector<std::string> arguments;
    const char* older;         // the older flow's name in the host's lines
    std::string toTheMoment;   // the walk; its last commands set the older flow moving
    const char* newer;         // launched over it (console name)
    const char* newerName;     // its name in the host's lines
    std::string inTheOlder;    // touches in the older flow's own screen after the launch (a wizard it shows)
    const char* onTop;         // the screen on top once the launch has settled (the older flow's wizard, if up)
    double afterLaunch = 3;    // time for the launch to settle
    // The older flow once the newer one has ended (nullptr: the moment itself ended it).
    const char* olderBack = nullptr;   // its screen back on top
    const char* olderWorkDone = "";    // what shows that the work it had started finished
    std::string olderEnds = "back\nwait 3\n";  // its own way out, through its screens
    double settle = 15;                // time for the older flow's work after the newer flow's end
    std::string sentOnce{};            // the call of a change the older flow confirmed: it reaches the gateway once
    std::function<void(gatewaysim::GatewaySimulator&)> prepare = nullptr;
    std::function<void(const HostGatewayRun&)> more = nullptr;
};
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

std::vector<std::string> typical() { return {"--model", "1", "--firmware", "10.01.14"}; }

/// The lines of the screen the command at `command` printed (up to the next command).
std::vector<std::string> screenAfter(const HostGatewayRun& run, std::size_t command) {
    std::vector<std::string> out;
    for (std::size_t i = command + 1; i < run.lines.size() && run.lines[i].text.rfind("> ", 0) != 0; ++i)
        out.push_back(run.lines[i].text);
    return out;
}

/// Whether the screen printed after `command` is titled `title` and takes touches (a numbered element).
::testing::AssertionResult onTopAndWorking(const HostGatewayRun& run, std::size_t command, const std::string& title) {
    const auto lines = screenAfter(run, command);
    bool titled = false, numbered = false;
    for (const auto& line : lines) {
        if (line == "~~ touches ignored ~~") return ::testing::AssertionFailure() << "touches are ignored on it";
        if (line == "--- overlay ---") break;  // the title of the screen under an overlay counts
        titled = titled || line == "== " + title + " ==";
    }
    for (const auto& line : lines) numbered = numbered || line.rfind("[1] ", 0) == 0;
    if (!titled) return ::testing::AssertionFailure() << "\"" << title << "\" is not on top";
    if (!numbered) return ::testing::AssertionFailure() << "nothing on it can be touched";
    return ::testing::AssertionSuccess();
}

class LaunchOverAMovingFlowTest : public ::testing::TestWithParam<Moment> {};

TEST_P(LaunchOverAMovingFlowTest, EachLaunchEndsAloneAndKeepsItsScreensAndWork) {
    const Moment& m = GetParam();
    std::string script = m.toTheMoment + "launch " + m.newer + "\nwait " + std::to_string(m.afterLaunch) +
                         "\nscreen\n" + m.inTheOlder + "cancel\n";
    if (m.olderBack) script += "wait " + std::to_string(m.settle) + "\nscreen\n" + m.olderEnds;
    script += "wait 5\nquit\n";
    const auto run = kestrune::testing::runHostScriptNotingLines(m.scenario, m.arguments, script, m.prepare);
    const auto& t = run.transcript;
    EXPECT_EQ(run.find("refused"), run.lines.size()) << "a touch was not taken\n" << t;

    const std::string olderEnded = std::string("[host] ") + m.older + " (launch 1) ended";
    const std::string newerEnded = std::string("[host] ") + m.newerName + " (launch 2) ended";
    ASSERT_EQ(run.count(olderEnded), 1u) << t;
    ASSERT_EQ(run.count(newerEnded), 1u) << t;

    // The newest launch running is on top and works (or the older flow's own wizard, up over it).
    const auto launched = run.find(std::string("> launch ") + m.newer);
    const auto shown = run.find("> screen", launched);
    EXPECT_TRUE(onTopAndWorking(run, shown, m.onTop)) << t;

    // The newer flow's cancel is told within a second, whatever the older flow has on its way.
    const auto cancelled = run.find("> cancel", shown);
    const auto newerEnd = run.find(newerEnded);
    ASSERT_LT(cancelled, newerEnd) << t;
    EXPECT_LT(run.lines[newerEnd].time - run.lines[cancelled].time, 1.0) << "the newer flow's cancel waited\n" << t;

    const auto olderEnd = run.find(olderEnded);
    if (!m.olderBack) {
        EXPECT_LT(olderEnd, newerEnd) << "the older flow was not ended by its own moment\n" << t;
    } else {
        // The older flow's work went on; back on top, its screen works, and its own Back ends it.
        const auto backOnTop = run.find("> screen", newerEnd);
        EXPECT_TRUE(onTopAndWorking(run, backOnTop, m.olderBack)) << "the older flow once the newer one ended\n" << t;
        if (*m.olderWorkDone) {
            EXPECT_LT(run.find(m.olderWorkDone, cancelled), run.find("> ", backOnTop + 1)) << "its work did not finish\n"
                                                                                          << t;
        }
        EXPECT_GT(olderEnd, backOnTop) << "the older flow did not end by its own way out\n" << t;
    }
    const auto last = std::max(olderEnd, newerEnd);
    EXPECT_TRUE(run.callsBegunAfter(last).empty()) << "after the last end:" << callNames(run.callsBegunAfter(last));
    if (!m.sentOnce.empty()) {
        EXPECT_EQ(callsNamed(run, m.sentOnce), 1u) << "the older flow's change" << callNames(run.calls);
    }
    if (m.more) m.more(run);
}

std::vector<Moment> moments() {
    std::vector<Moment> rows;
    // -- the older flow's Back still popping --
    rows.push_back({"DeviceList_ItsBackPopping", "typical-home", typical(), "device list", kToTheList + "back\n",
                    "wifi-test", "Wi-Fi test", "", "Wi-Fi test"});
    rows.push_back({"ExtenderSetup_ItsBackPopping", "typical-home", typical(), "extender setup",
                    kToTheExtenders + "back\n", "device-list", "device list", "", "My devices"});
    rows.push_back({"Booster_ItsBackPopping", "empty-home", {}, "booster flow", kToTheBooster + "back\n", "wifi-test",
                    "Wi-Fi test", "", "Wi-Fi test"});
    rows.push_back({"WiFiTest_ItsBackPopping", "typical-home", typical(), "Wi-Fi test", kToTheWiFiTest + "back\n",
                    "device-list", "device list", "", "My devices"});
    // -- the host's cancel while a screen of the older flow slides in: its teardown waits for the change --
    rows.push_back({"DeviceList_ItsTeardownWaiting", "typical-home", typical(), "device list",
                    kToTheList + "tap Grouping\ncancel\n", "wifi-test", "Wi-Fi test", "", "Wi-Fi test"});
    rows.push_back({"ExtenderSetup_ItsTeardownWaiting", "typical-home", typical(), "extender setup",
                    kToTheExtenders + "tap Add a Meshel\ncancel\n", "device-list", "device list", "", "My devices"});
    rows.push_back({"Booster_ItsTeardownWaiting", "empty-home", {}, "booster flow",
                    kToTheBooster + "tap Install a Skyrel\ncancel\n", "wifi-test", "Wi-Fi test", "", "Wi-Fi test"});
    rows.push_back({"WiFiTest_ItsTeardownWaiting", "typical-home", typical(), "Wi-Fi test",
                    kToTheWiFiTest + "tap Learn more\ncancel\n", "device-list", "device list", "", "My devices"});
    // -- a change the user confirmed on its way (its answer hides the older flow's screen) --
    {
        Moment m{"DeviceList_ANameInItsWait", "typical-home", typical(), "device list",
                 kToTheTablet + "tap Name\nwait 1\nclear\ntype Den\ntap Done\nwait 0.2\n", "wifi-test", "Wi-Fi test",
                 "", "Wi-Fi test"};
        m.olderBack = "Den";
        m.olderEnds = "back\nwait 2\nback\nwait 3\n";
        m.sentOnce = renameCall(kTablet);
        rows.push_back(m);
        m.name = "DeviceList_ANameOnItsWay";
        m.toTheMoment = kToTheTablet + "tap Name\nwait 1\nclear\ntype Den\ntap Done\nwait 1.5\n";
        m.prepare = delaying(renameCall(kTablet), 3.0);
        m.afterLaunch = 5;  // its loader leaves once it has answered
        rows.push_back(m);
    }
    {
        Moment m{"DeviceList_AnIconOnItsWay", "typical-home", typical(), "device list",
                 kToTheTablet + "tap Icon\nwait 1\ntap 6\nwait 0.5\n", "wifi-test", "Wi-Fi test", "", "Wi-Fi test"};
        m.olderBack = "Tablet";
        m.olderEnds = "back\nwait 2\nback\nwait 3\n";
        m.prepare = delaying(renameCall(kTablet), 3.0);
        m.afterLaunch = 8;  // its loader leaves once it has answered, and the type change's 3 s have passed
        m.sentOnce = renameCall(kTablet);
        rows.push_back(m);
    }
    {
        Moment m{"ExtenderSetup_ANameInItsWait", "typical-home", typical(), "extender setup",
                 kToTheOffice + "tap Name\nwait 1\nclear\ntype Attic\ntap Done\nwait 0.2\n", "device-list",
                 "device list", "", "My devices"};
        m.olderBack = "Meshel";
        m.olderEnds = "back\nwait 2\nback\nwait 3\n";
        m.sentOnce = renameCall(kOffice);
        rows.push_back(m);
    }
    {
        Moment m{"ExtenderSetup_AnUnpairOnItsWay", "typical-home", typical(), "extender setup",
                 kToTheOffice + "tap Remove this Meshel\nwait 1\ntap Remove\nwait 0.5\n", "device-list", "device list",
                 "", "My devices"};
        m.olderBack = "Meshel Wi-Fi extenders";
        m.prepare = delaying(unpairCall(), 3.0);
        m.sentOnce = unpairCall();
        rows.push_back(m);
    }
    // -- a question, loader or wizard of the older flow up, and work started in it after the launch --
    {
        Moment m{"DeviceList_TheGroupingUpThenChosen", "typical-home", typical(), "device list",
                 kToTheList + "tap Grouping\nwait 1\n", "wifi-test", "Wi-Fi test",
                 "tap By network device\ntap Done\nwait 1\n", "Wi-Fi test"};
        m.olderBack = "My devices";
        rows.push_back(m);
    }
    {
        Moment m{"ExtenderSetup_AQuestionUpThenAnswered", "typical-home", typical(), "extender setup",
                 kToTheOffice + "tap Remove this Meshel\nwait 1\n", "device-list", "device list", "tap Remove\nwait 2\n",
                 "My devices"};
        m.olderBack = "Meshel Wi-Fi extenders";
        m.sentOnce = unpairCall();
        rows.push_back(m);
    }
    {
        Moment m{"ExtenderSetup_TheCheckLoaderUp", "typical-home", typical(), "extender setup",
                 kToTheConnectionType + "tap By Wi-Fi\n", "device-list", "device list", "", "Wi-Fi settings"};
        m.olderBack = "Wi-Fi settings";
        m.olderWorkDone = "WPS is off";
        m.olderEnds = kStopTheWizardAndLeave;
        rows.push_back(m);
    }
    {
        Moment m{"ExtenderSetup_TheWizardUpThenAFix", "typical-home", typical(), "extender setup", kToTheWPSIssue,
                 "device-list", "device list", "tap Switch on WPS\nwait 0.5\n", "Wi-Fi settings"};
        m.olderBack = "Wi-Fi settings";
        m.olderWorkDone = "Your 2.4 GHz and 5 GHz networks differ";  // the fix answered, its wait ended, checked again
        m.olderEnds = kStopTheWizardAndLeave;
        m.sentOnce = "NMC/Wifi:setWPSEnable";
        rows.push_back(m);
    }
    {
        Moment m{"ExtenderSetup_TheWizardUpThenTheConnectionTest", "typical-home", typical(), "extender setup",
                 kToTheConnectionTest, "device-list", "device list", "tap Start the test\nwait 0.5\n",
                 "Connection test"};
        m.olderBack = "Connection test";
        m.olderWorkDone = "Very good connection";
        m.olderEnds = kStopTheWizardAndLeave;
        rows.push_back(m);
    }
    {
        Moment m{"Booster_TheWizardUpThenTheDetection", "booster-install", {}, "booster flow", toTheBoosterCable(),
                 "wifi-test", "Wi-Fi test", "tap Next\nwait 1\n", "Cable connection"};
        m.olderBack = "Cable connection";
        m.olderWorkDone = "Your Harbex has found your Skyrel.";
        m.settle = 70;
        m.olderEnds = "tap Next\nwait 3\ntap Done\nwait 3\nback\nwait 3\n";
        rows.push_back(m);
    }
    {
        Moment m{"WiFiTest_AnOverlayUpThenClosed", "typical-home", typical(), "Wi-Fi test",
                 kToTheWiFiTest + "tap Learn more\nwait 1\n", "device-list", "device list", "tap Close\nwait 1\n",
                 "My devices"};
        m.olderBack = "Wi-Fi test";
        rows.push_back(m);
    }
    // -- a brightness waiting to leave as the newer launch covers the extender's details --
    {
        Moment m{"ExtenderSetup_ABrightnessPending", "typical-home", typical(), "extender setup",
                 kToTheOffice + "slider Light brightness 30\n", "device-list", "device list", "", "My devices"};
        m.olderBack = "Meshel";
        m.olderEnds = "back\nwait 2\nback\nwait 3\n";
        m.prepare = delaying(brightnessCall(), 5.0);  // still on its way when the newer flow's cancel comes
        m.more = [](const HostGatewayRun& run) {
            std::vector<std::string> sets;
            for (const auto& call : run.calls)
                if (call.callName == brightnessCall()) sets.push_back(call.body);
            ASSERT_EQ(sets.size(), 1u) << run.transcript;
            EXPECT_NE(sets.front().find("\"Brightness\":30"), std::string::npos) << sets.front();
        };
        rows.push_back(m);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Moments, LaunchOverAMovingFlowTest, ::testing::ValuesIn(moments()),
                         [](const auto& info) { return std::string(info.param.name); });

// A launch that resets the session over a running extender setup, ended by the host's cancel: the older wizard
// still knows what the user chose (the extender is for the Vidora), as its placement screen shows.
TEST(LaunchOverTheWizardTest, TheOlderFlowKeepsTheUsersChoice) {
    const auto run = kestrune::testing::runHostScriptNotingLines(
        "typical-home", typical(),
        kToTheExtenders +
            "tap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Connect my Vidora\nwait 1\n"
            "launch device-list\nwait 3\ncancel\nwait 2\n"
            "tap By cable\nwait 2\ntap Skip\nwait 2\ntap Skip\nwait 2\ntap Skip\nwait 2\n" +
            kStopTheWizardAndLeave + "quit\n");
    const auto& t = run.transcript;
    EXPECT_EQ(run.find("refused"), run.lines.size()) << t;
    ASSERT_EQ(run.count("[host] device list (launch 2) ended"), 1u) << t;
    const auto placement = run.find("== Placement ==", run.find("[host] device list (launch 2) ended"));
    ASSERT_LT(placement, run.lines.size()) << t;
    EXPECT_LT(run.find("Put the Meshel next to your Vidora", placement), run.find("> ", placement))
        << "the wizard forgot the user's choice\n" << t;
    EXPECT_EQ(run.count("[host] extender setup (launch 1) ended"), 1u) << t;
}

// ---- what a launch shows and closes stays its own -------------------------------------------------------------
//
// A launch's close takes away its own screens (the details with the rename screen its launch pushed over them),
// never what is on top; a launch covered by a newer one keeps working, but what it presents (a connection-lost
// overlay, a question) waits until its own screen is on top again, never over the newer launch; and each launch is
// told its end once.

struct Shown {
    const char* title;               // on top, and it takes touches
    const char* overlay = nullptr;   // a label of the overlay up over it, as drawn; nullptr: no overlay
};

struct OwnScreens {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void(gatewaysim::GatewaySimulator&)> prepare;
    std::string script;                  // the walk, with a "screen" at each moment `shown` looks at
    std::vector<Shown> shown;            // what each "screen" command shows, in turn
    std::vector<std::string> ends;       // the host's end lines, each printed once
    const char* moment = "";             // a line that shows the moment happened
    const char* waitsFor = nullptr;      // `shown`'s overlays appear only after this line
};
void PrintTo(const OwnScreens& c, std::ostream* os) { *os << c.name; }

/// The topology call answers the first time, then 500 from then on.
void topologyOnceThen500(gatewaysim::GatewaySimulator& sim) {
    sim.injectFault(Fault::delay(0.0).on("Devices.Device.HGW:topology"));
    sim.injectFault(Fault::httpStatus(500, 1000).on("Devices.Device.HGW:topology"));
}

/// A newer launch (the booster, the gateway not offering it) over the older flow's screen while the connection is
/// lost: its cancel, then the older flow's OK and its Back.
std::string newerLaunchThenOK(const std::string& toTheScreen) {
    return toTheScreen + "launch booster\nwait 9\nscreen\ncancel\nwait 3\nscreen\ntap OK\nwait 3\nscreen\nback\nwait 3\n";
}

class OwnScreensTest : public ::testing::TestWithParam<OwnScreens> {};

TEST_P(OwnScreensTest, ALaunchShowsAndClosesItsOwnScreens) {
    const OwnScreens& c = GetParam();
    const auto run =
        kestrune::testing::runHostScriptNotingLines("typical-home", c.arguments, c.script + "wait 5\nquit\n", c.prepare);
    const auto& t = run.transcript;
    EXPECT_EQ(run.find("refused"), run.lines.size()) << "a touch was not taken\n" << t;
    EXPECT_LT(run.find(c.moment), run.lines.size()) << "the moment did not come\n" << t;
    for (const auto& end : c.ends) EXPECT_EQ(run.count(end), 1u) << end << "\n" << t;

    std::size_t command = 0;
    for (const auto& shown : c.shown) {
        command = run.find("> screen", command + 1);
        ASSERT_LT(command, run.lines.size()) << t;
        EXPECT_TRUE(onTopAndWorking(run, command, shown.title)) << "screen " << run.lines[command].time << "\n" << t;
        const auto lines = screenAfter(run, command);
        const auto overlay = std::find(lines.begin(), lines.end(), "--- overlay ---");
        if (!shown.overlay) {
            EXPECT_EQ(overlay, lines.end()) << "an overlay over \"" << shown.title << "\"\n" << t;
        } else {
            EXPECT_NE(std::find(overlay, lines.end(), shown.overlay), lines.end()) << "no \"" << shown.overlay << "\"\n"
                                                                                   << t;
        }
    }
    if (c.waitsFor) {
        const auto uncovered = run.find(c.waitsFor);
        for (const auto& shown : c.shown) {
            if (shown.overlay) {
                EXPECT_GT(run.find(shown.overlay), uncovered) << "it appeared while covered\n" << t;
            }
        }
    }
    const auto last = run.find(c.ends.back());
    EXPECT_TRUE(run.callsBegunAfter(last).empty()) << "after the last end:" << callNames(run.callsBegunAfter(last));
}

std::vector<OwnScreens> ownScreens() {
    std::vector<OwnScreens> rows;
    // One flow alone: the unpair answers while the rename screen it let the user open is up.
    rows.push_back({"Unpair_AnsweredOverItsRenameScreen", typical(), delaying(unpairCall(), 0.3),
                    kToTheOffice + "tap Remove this Meshel\nwait 1\ntap Remove\nwait 0.4\ntap Name\nwait 5\nscreen\n"
                                   "back\nwait 3\n",
                    {{"Meshel Wi-Fi extenders"}}, {"[host] extender setup ended"}, "== Name =="});
    rows.push_back({"DeviceDetails_ConnectionLostUnderANewerLaunch", typical(), topologyOnceThen500,
                    newerLaunchThenOK(kToTheList + "tap Tablet\nwait 9\n"),
                    {{"Skyrel booster"}, {"Tablet", "| Connection lost"}, {"My devices"}},
                    {"[host] booster flow (launch 2) ended", "[host] device list (launch 1) ended"},
                    "[host] launch 2: booster flow", "[host] booster flow (launch 2) ended"});
    rows.push_back({"DeviceDetails_ConnectionLostOverItsRenameScreen", typical(), topologyOnceThen500,
                    kToTheList + "tap Tablet\nwait 2\ntap Name\nwait 15\nscreen\ntap OK\nwait 3\nscreen\nback\nwait 3\n",
                    {{"Name", "| Connection lost"}, {"My devices"}}, {"[host] device list ended"}, "== Name =="});
    rows.push_back({"ExtenderDetails_ConnectionLostUnderANewerLaunch", typical(), topologyOnceThen500,
                    kToTheOffice + "wait 1\nlaunch booster\nwait 9\nscreen\ncancel\nwait 20\nscreen\ntap OK\nwait 3\n"
                                   "screen\nback\nwait 3\n",
                    {{"Skyrel booster"}, {"Meshel", "| Connection lost"}, {"Meshel Wi-Fi extenders"}},
                    {"[host] booster flow (launch 2) ended", "[host] extender setup (launch 1) ended"},
                    "[host] launch 2: booster flow", "[host] booster flow (launch 2) ended"});
    {
        // The booster leaves the gateway while a newer launch covers its status: back on top, the booster flow
        // checks again and says so.
        OwnScreens row{"BoosterStatus_LostUnderANewerLaunch", {}, [](gatewaysim::GatewaySimulator& sim) {
                           sim.changeBoosterAfter(10.0, {{"mptcp", {{"Status", "Error"}}}});
                       },
                       "launch booster\nwait 5\nlaunch device-list\nwait 9\nscreen\ncancel\nwait 8\nscreen\n"
                       "back\nwait 3\n",
                       {{"My devices"}, {"Skyrel booster"}},
                       {"[host] device list (launch 2) ended", "[host] booster flow (launch 1) ended"},
                       "SkyrelErrorServiceUnavailable"};
        rows.push_back(row);
    }
    rows.push_back({"WiFiTest_ItsTestRunningUnderANewerLaunch", typical(), topologyOnceThen500,
                    kToTheWiFiTest.substr(0, kToTheWiFiTest.find("wait")) +
                        "wait 1\nlaunch device-list\nwait 9\nscreen\ncancel\nwait 8\nscreen\nback\nwait 3\n",
                    {{"My devices"}, {"Wi-Fi test"}},
                    {"[host] device list (launch 2) ended", "[host] Wi-Fi test (launch 1) ended"},
                    "[host] launch 2: device list"});
    // The configuration check of the older launch raises the next issue, and its question, while a newer launch
    // runs: they show in the older flow's own wizard, which stays on top, and work.
    rows.push_back({"ConfigurationCheck_AQuestionWhileANewerLaunchRuns", typical(), nullptr,
                    kToTheWPSIssue + "tap Switch on WPS\nwait 1\nlaunch device-list\nwait 12\n"
                                     "tap Use the same settings\nwait 1\nscreen\ncancel\nwait 2\nscreen\n2\nwait 1\n" +
                        kStopTheWizardAndLeave,
                    {{"Wi-Fi settings", "| Important"}, {"Wi-Fi settings", "| Important"}},
                    {"[host] device list (launch 2) ended", "[host] extender setup (launch 1) ended"},
                    "Your 2.4 GHz and 5 GHz networks differ"});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnScreensTest, ::testing::ValuesIn(ownScreens()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a confirmed change, then the host's cancel at once --------------------------------------------------------

struct Confirmed {
    const char* name;
    const char* flow;        // its name in the host's lines
    std::string confirm;     // the walk and the touch that confirms the change, the last command
    std::string call;        // the change's call
    double answerDelay = 2;  // how late the gateway answers it
};
void PrintTo(const Confirmed& c, std::ostream* os) { *os << c.name; }

class ConfirmedThenCancelTest : public ::testing::TestWithParam<Confirmed> {};

// The gateway answers the change late: the host is told once it has answered, and the change went once.
TEST_P(ConfirmedThenCancelTest, SentOnceThenTheHostIsTold) {
    const Confirmed& c = GetParam();
    const auto run = kestrune::testing::runHostScriptNotingLines("typical-home", typical(),
                                                                 c.confirm + "cancel\nwait 30\nquit\n",
                                                                 delaying(c.call, c.answerDelay));
    const auto& t = run.transcript;
    EXPECT_EQ(run.find("refused"), run.lines.size()) << t;
    const std::string ended = std::string("[host] ") + c.flow + " ended";
    ASSERT_EQ(run.count(ended), 1u) << t;
    EXPECT_EQ(callsNamed(run, c.call), 1u) << "the change did not go exactly once" << callNames(run.calls);
    const auto cancelled = run.find("> cancel");
    const auto end = run.find(ended);
    ASSERT_LT(cancelled, end) << t;
    EXPECT_GE(run.lines[end].time - run.lines[cancelled].time, c.answerDelay - 0.05)
        << "the host was told before the change had answered\n" << t;
    EXPECT_TRUE(run.callsBegunAfter(end).empty()) << "after the end:" << callNames(run.callsBegunAfter(end));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ConfirmedThenCancelTest,
    ::testing::Values(
        Confirmed{"ADeviceName", "device list", kToTheTablet + "tap Name\nwait 1\nclear\ntype Den\ntap Done\n",
                  renameCall(kTablet)},
        Confirmed{"AnExtenderName", "extender setup",
                  kToTheOffice + "tap Name\nwait 1\nclear\ntype Attic\ntap Done\n", renameCall(kOffice)},
        Confirmed{"AnIcon", "device list", kToTheTablet + "tap Icon\nwait 1\ntap 6\n", renameCall(kTablet)},
        Confirmed{"ABrightness", "extender setup", kToTheOffice + "slider Light brightness 30\n", brightnessCall()},
        Confirmed{"TheStatusLight", "device list", kToTheList + "tap Harbex\nwait 2\nswitch Status light\n",
                  "NMC/Led:set"},
        // The unpair's answer is awaited 0.5 s at most.
        Confirmed{"AnUnpair", "extender setup", kToTheOffice + "tap Remove this Meshel\nwait 1\ntap Remove\n",
                  unpairCall(), 0.3},
        Confirmed{"SwitchOnWPS", "extender setup", kToTheWPSIssue + "tap Switch on WPS\n", "NMC/Wifi:setWPSEnable"},
        Confirmed{"UseTheSameSettings", "extender setup",
                  kToTheMergeIssue + "tap Use the same settings\nwait 1\ntap mergeConfirm\n",
                  "NeMo/Intf/lan:setWLANConfig"},
        Confirmed{"ShowTheHiddenName", "extender setup", kToTheHiddenNameIssue + "tap Show the 2.4 GHz name\n",
                  "NeMo/Intf/lan:setWLANConfig"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
