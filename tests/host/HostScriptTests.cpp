#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "HostApp.h"
#include "support/HostScript.h"
#include "client/KSClient.h"
#include "HostConsole.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/Window.h"

using namespace kestrune::host;

namespace {

std::string runScript(const std::vector<std::string>& args, const std::string& script) {
    return kestrune::testing::runHostScript(args, script);
}

TEST(HostScriptTest, ShowsWhatTheGatewaySupportsAndAnswersCommands) {
    const std::string transcript = runScript({"--model", "1", "--firmware", "10.00.16"}, R"(# a comment
tap 7
frobnicate
tap Extender information
wait 1
quit
screen
)");
    EXPECT_EQ(transcript, R"(Simulated gateway (scenario typical-home) at http://127.0.0.1:PORT
Simulated phone on the home Wi-Fi at 192.168.1.34
== Kestrune host ==
Kestrune 1.0.0
Gateway 127.0.0.1:PORT, model 1, firmware 10.00.16
Wi-Fi extender setup supported: yes
Booster setup supported: no
Device list supported: yes
Wi-Fi test supported: yes
[1] ( Extender information )
[2] ( Booster status )
[3] ( Device list )
[4] ( Extender setup )
[5] ( Booster (not supported) )
[6] ( Wi-Fi test )
> tap 7
refused: no element numbered 7
> frobnicate
unknown command: frobnicate (help lists the commands)
> tap Extender information
> wait 1
== Kestrune host ==
Kestrune 1.0.0
Gateway 127.0.0.1:PORT, model 1, firmware 10.00.16
Wi-Fi extender setup supported: yes
Booster setup supported: no
Device list supported: yes
Wi-Fi test supported: yes
[1] ( Extender information )
[2] ( Booster status )
[3] ( Device list )
[4] ( Extender setup )
[5] ( Booster (not supported) )
[6] ( Wi-Fi test )
Extenders: 2
  Meshel living room: link good
  Meshel office: link good
> quit
)");
}

TEST(HostScriptTest, OptionsAreChecked) {
    std::string error;
    EXPECT_FALSE(parseOptions({"--model"}, &error));
    EXPECT_EQ(error, "missing value for --model");
    EXPECT_FALSE(parseOptions({"--model", "x"}, &error));
    EXPECT_FALSE(parseOptions({"--bogus"}, &error));
    auto options = parseOptions({"--gateway", "192.168.1.1:8080", "--tunnel-port", "8443", "--script", "-"}, &error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->gateway, "192.168.1.1:8080");
    EXPECT_EQ(options->tunnelPort, 8443);
    EXPECT_EQ(options->script, "-");
    EXPECT_FALSE(options->phoneNetwork);
    EXPECT_FALSE(parseOptions({"--phone-network", "lte"}, &error));
    EXPECT_EQ(error, "--phone-network takes wifi or cellular");
    options = parseOptions({"--phone-network", "cellular"}, &error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->phoneNetwork, "cellular");
}

// A bare number taps the element of that number, as "tap N" does.
TEST(HostScriptTest, ABareNumberTapsThatElement) {
    const std::string transcript = runScript({"--model", "1", "--firmware", "R4.2.1"}, "3\nwait 2\nquit\n");  // [3] Device list
    EXPECT_EQ(transcript.find("unknown command"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("== My devices =="), std::string::npos) << transcript;
}

// "help" says what the screen's marks mean and that a script waits after a tap that moves a screen, and lists the
// host's own commands after the console's; "exit" ends the run as "quit" does.
TEST(HostScriptTest, HelpExplainsTheScreenAndExitEnds) {
    const std::string transcript =
        runScript({"--model", "1", "--firmware", "10.01.14"}, "help\nexit\ntap Device list\n");
    std::size_t at = transcript.find("> help");
    for (const char* said : {"[-]", "cannot be touched", "disabled", "~~ touches ignored ~~", "a tap is refused",
                             "(wait 1)", "quit | exit", "launch extender-setup|booster|device-list|wifi-test",
                             "cancel extender-setup|booster|device-list|wifi-test", "> exit"}) {
        at = transcript.find(said, at);
        ASSERT_NE(at, std::string::npos) << said << "\n" << transcript;
    }
    EXPECT_EQ(transcript.find("> tap Device list"), std::string::npos) << transcript;
}

// The gateway's status-light switch sits in a row of the gateway's details; the host reaches it by the row's text.
TEST(HostScriptTest, TheStatusLightSwitchIsReachedByItsRow) {
    const std::string transcript = runScript({"--model", "1", "--firmware", "10.01.14"},
                                             "tap Device list\nwait 2\ntap Harbex\nwait 2\nswitch Status light\n"
                                             "wait 2\nquit\n");
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    const auto toggled = transcript.find("> switch Status light");
    ASSERT_NE(toggled, std::string::npos) << transcript;
    EXPECT_NE(transcript.rfind("Status light   [", toggled), std::string::npos) << "the row shows its switch\n"
                                                                            << transcript;
    const auto before = transcript.substr(0, toggled);
    const auto after = transcript.substr(toggled);
    EXPECT_NE(before.find("switch: off"), std::string::npos) << transcript;
    EXPECT_NE(after.find("switch: on"), std::string::npos) << transcript;
}

}  // namespace
