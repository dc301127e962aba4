// The terminal host's console commands reach what the screen shows: "back" presses whatever Back the screen
// shows, "slider TEXT VALUE" finds a slider by its row's label, and a command given while touches reach nothing
// says so. As a host app can, the host launches a flow over a running one ("launch FLOW" makes that flow's
// launch call whatever runs), cancels a flow by name ("cancel FLOW", that flow's cancel call), and each "[host]
// ... ended" line says which launch ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

namespace {

void expectInOrder(const std::string& transcript, const std::vector<std::string>& shown) {
    std::size_t at = 0;
    for (const auto& text : shown) {
        const auto found = transcript.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << transcript;
        at = found;
    }
}

struct BackCase {
    const char* name;
    const char* script;
    std::vector<const char*> shown;
};

void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }

class HostBackTest : public ::testing::TestWithParam<BackCase> {};

// Flow screens put their own Back item in the bar (with or without an identifier) instead of the navigation's
// back button; "back" presses it as a finger would.
TEST_P(HostBackTest, BackPressesTheBackTheScreenShows) {
    const auto& c = GetParam();
    const std::string transcript =
        kestrune::testing::runHostScript({"--model", "1", "--firmware", "10.01.14"}, c.script);
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    expectInOrder(transcript, {c.shown.begin(), c.shown.end()});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HostBackTest,
    ::testing::Values(
        BackCase{"DeviceList", "tap Device list\nwait 2\nback\nwait 1\nquit\n",
                 {"== My devices ==", "> back", "[host] device list ended", "== Kestrune host =="}},
        BackCase{"ExtenderDetailsThenTheList",
                 "tap Extender setup\nwait 2\ntap Meshel living room\nwait 2\nback\nwait 1\nback\nwait 1\nquit\n",
                 {"== Meshel ==", "> back", "== Meshel Wi-Fi extenders ==", "> back", "[host] extender setup ended"}},
        // The connection test's Back item has a title and no identifier.
        BackCase{"ConnectionTest",
                 "tap Extender setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
                 "tap By Wi-Fi\nwait 3\ntap Switch on WPS\nwait 13\ntap Skip\nwait 2\ntap Skip\nwait 2\ntap Next\n"
                 "wait 1\nback\nwait 1\nquit\n",
                 {"== Connection test ==", "> back", "== Placement =="}}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A script run against a gateway of its own, with the bodies of the status-light sets the gateway received.
struct LightRun {
    std::string transcript;
    std::vector<std::string> sets;
};

LightRun runNotingLightSets(const std::string& script) {
    auto sets = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    LightRun run;
    run.transcript = kestrune::testing::runHostScriptAgainstOwnGateway(
        "typical-home", {"--model", "1", "--firmware", "10.01.14"}, script,
        [sets, mutex](gatewaysim::GatewaySimulator& sim) {
            sim.setRequestObserver([sets, mutex](const gatewaysim::LoggedRequest& request) {
                if (request.path.find("SSW/LED/Status:set") == std::string::npos) return;
                std::lock_guard lock(*mutex);
                sets->push_back(request.body);
            });
        });
    std::lock_guard lock(*mutex);
    run.sets = *sets;
    return run;
}

// The extender details' brightness slider is named by its row ("Light brightness"), not by its identifier; the
// value moved there reaches the gateway.
TEST(HostCommandsTest, ASliderIsFoundByItsRowsLabel) {
    const auto run = runNotingLightSets(
        "tap Extender setup\nwait 2\ntap Meshel living room\nwait 2\nslider Light brightness 50\nwait 3\nquit\n");
    EXPECT_EQ(run.transcript.find("refused"), std::string::npos) << run.transcript;
    expectInOrder(run.transcript, {"Light brightness   [4] slider: 60.00", "> slider Light brightness 50",
                                   "Light brightness   [4] slider: 50.00"});
    ASSERT_EQ(run.sets.size(), 1u) << run.transcript;
    EXPECT_NE(run.sets.front().find("\"Brightness\":50"), std::string::npos) << run.sets.front();
}

// What the console refuses never reaches the gateway: "abc" is not brightness 0. The good value that follows is
// the only one sent.
TEST(HostCommandsTest, ARefusedBrightnessNeverReachesTheGateway) {
    const auto run = runNotingLightSets(
        "tap Extender setup\nwait 2\ntap Meshel living room\nwait 2\n"
        "slider Light brightness abc\nslider Light brightness nan\nslider Light brightness 250\nwait 3\n"
        "slider Light brightness 30\nwait 3\nquit\n");
    EXPECT_EQ(count(run.transcript, "refused: "), 3u) << run.transcript;
    ASSERT_EQ(run.sets.size(), 1u) << run.transcript;
    EXPECT_NE(run.sets.front().find("\"Brightness\":30"), std::string::npos) << run.sets.front();
}

// While a screen change runs, touches reach nothing: every command that touches says so, whether or not what it
// names is on the screen, instead of the last lookup's "not found".
TEST(HostCommandsTest, ACommandWhileTouchesAreIgnoredSaysSo) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "10.01.14"},
        "tap Extender setup\nwait 2\ntap Meshel living room\n"
        "tap Meshel office\ntap Nothing like this\nback\nslider Light brightness 50\nswitch Status light\n"
        "wait 2\nslider Light brightness 50\nquit\n");
    const auto pushed = transcript.find("> tap Meshel living room");
    const auto settled = transcript.find("> wait 2", pushed);
    ASSERT_NE(settled, std::string::npos) << transcript;
    const std::string during = transcript.substr(pushed, settled - pushed);
    std::size_t refusals = 0;
    for (auto at = during.find("refused: touches are ignored"); at != std::string::npos;
         at = during.find("refused: touches are ignored", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 5u) << during;
    EXPECT_EQ(during.find("refused: no"), std::string::npos) << during;
    // Once the push is over, the same slider command goes through.
    EXPECT_EQ(transcript.find("refused", settled), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("slider: 50.00", settled), std::string::npos) << transcript;
}

// On the device list, whose only field is its search field, "type", "clear" and "return" reach that field as a
// keyboard's keys would: typing adds to the search and the list follows, clear empties it, and return (the
// keyboard's Search key) changes nothing there.
TEST(HostCommandsTest, TheSearchFieldTakesTypeClearAndReturn) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "10.01.14"},
        "tap Device list\nwait 3\ntype kit\ntype chen\nreturn\nclear\nquit\n");
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    expectInOrder(transcript, {"> type kit", "[3] search: \"kit\"", "Kitchen phone", "> type chen",
                               "[3] search: \"kitchen\"", "Kitchen tablet", "> return",
                               "return does nothing on this screen", "> clear", "[3] search: ()", "Old laptop"});
    const auto typed = transcript.find("> type kit");
    const auto cleared = transcript.find("> clear");
    ASSERT_NE(cleared, std::string::npos) << transcript;
    EXPECT_EQ(transcript.substr(typed, cleared - typed).find("Old laptop"), std::string::npos)
        << "the list followed the search\n" << transcript;
}

struct LaunchCase {
    const char* flow;        // the console's name
    const char* name;        // in the "[host] ... ended" line
    const char* title;       // of its first screen
    const char* cancelLine;  // the library's log line of that flow's cancel call
};

void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.flow; }

class HostLaunchTest : public ::testing::TestWithParam<LaunchCase> {
protected:
    ~HostLaunchTest() override { std::filesystem::remove(log_); }

    std::string log() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const std::string log_ = (std::filesystem::temp_directory_path() /
                              ("kestrune-host-launch-" + std::to_string(::getpid()) + ".log"))
                                 .string();
};

// Over the device list, the flow is launched and shown; its cancel call ends it (the one in the teardown slot),
// its own "ended" line comes once, and the device list it was launched over is on screen again.
TEST_P(HostLaunchTest, LaunchOverARunningFlowThenCancelIt) {
    const auto& c = GetParam();
    const std::string flow = c.flow;
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "10.01.14", "--log", log_},
        "launch device-list\nwait 2\nlaunch " + flow + "\nwait 2\ncancel " + flow + "\nwait 2\nscreen\nquit\n");
    const std::string ended = std::string("[host] ") + c.name + " (launch 2) ended";
    expectInOrder(transcript, {"> launch device-list", "== My devices ==", "> launch " + flow,
                               std::string("[host] launch 2: ") + c.name + "; not ended yet: device list (launch 1)",
                               std::string("== ") + c.title + " ==", "> cancel " + flow, ended, "> screen", "== My devices =="});
    EXPECT_EQ(count(transcript, ended), 1u) << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    EXPECT_NE(log().find(c.cancelLine), std::string::npos) << log();
}

INSTANTIATE_TEST_SUITE_P(
    Flows, HostLaunchTest,
    ::testing::Values(LaunchCase{"extender-setup", "extender setup", "Meshel Wi-Fi extenders",
                                 "Cancelling WLAN setup wizard"},
                      LaunchCase{"booster", "booster flow", "Skyrel booster", "Cancelling Skyrel setup wizard"},
                      LaunchCase{"device-list", "device list", "My devices", "Cancelling Device List flow"},
                      LaunchCase{"wifi-test", "Wi-Fi test", "Wi-Fi test", "Cancelling WLAN-Test flow"}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) {
        std::string name = info.param.flow;
        std::erase(name, '-');
        return name;
    });

// A flow launched on its own keeps the plain "ended" line, whether the host cancels it by name or by plain
// "cancel" (the flow it launched last); a cancel with nothing launched, and a name that is no flow, are refused.
TEST(HostLaunchCommandsTest, CancelByNameAndPlainCancel) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "10.01.14"},
        "cancel\nlaunch\nlaunch everything\ncancel everything\n"
        "launch wifi-test\nwait 2\ncancel wifi-test\nwait 2\n"
        "tap Device list\nwait 2\ncancel\nwait 2\nquit\n");
    expectInOrder(transcript, {"> cancel", "refused: nothing to cancel", "> launch",
                               "usage: launch extender-setup|booster|device-list|wifi-test", "> launch everything",
                               "refused: launch takes extender-setup, booster, device-list or wifi-test",
                               "> cancel everything", "refused: cancel takes", "> launch wifi-test",
                               "== Wi-Fi test ==", "> cancel wifi-test", "[host] Wi-Fi test ended",
                               "== Kestrune host ==", "> tap Device list", "== My devices ==", "> cancel",
                               "[host] device list ended", "== Kestrune host =="});
    EXPECT_EQ(transcript.find("(launch"), std::string::npos) << transcript;
}

// Plain "cancel" makes the cancel call while any launch still runs (ending the newest); with nothing running, a
// plain or a named cancel is refused.
TEST(HostLaunchCommandsTest, PlainCancelWhileOlderLaunchesRun) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "10.01.14"},
        "launch device-list\nwait 2\nlaunch wifi-test\nwait 2\ncancel\nwait 2\ncancel\nwait 2\n"
        "cancel\ncancel device-list\nquit\n");
    expectInOrder(transcript, {"> cancel", "[host] Wi-Fi test (launch 2) ended", "> cancel",
                               "[host] device list (launch 1) ended", "> cancel", "refused: nothing to cancel",
                               "> cancel device-list", "refused: nothing to cancel", "> quit"});
}

}  // namespace
