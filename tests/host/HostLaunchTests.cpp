// The terminal host launches a flow over a running one and cancels a flow by name, as a host app can: "launch
// FLOW" makes that flow's launch call whatever runs, "cancel FLOW" that flow's cancel call, and each "[host] ...
// ended" line says which launch ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/HostScript.h"

namespace {

void expectInOrder(const std::string& transcript, const std::vector<std::string>& shown) {
    std::size_t at = 0;
    for (const auto& text : shown) {
        const auto found = transcript.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << transcript;
        at = found + text.size();
    }
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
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

}  // namespace
