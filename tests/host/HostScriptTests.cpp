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
| Kestrune 1.0.0
| Gateway 127.0.0.1:PORT, model 1, firmware 10.00.16
| Wi-Fi extender setup supported: yes
| Booster setup supported: no
| Device list supported: yes
| Wi-Fi test supported: yes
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
| Kestrune 1.0.0
| Gateway 127.0.0.1:PORT, model 1, firmware 10.00.16
| Wi-Fi extender setup supported: yes
| Booster setup supported: no
| Device list supported: yes
| Wi-Fi test supported: yes
[1] ( Extender information )
[2] ( Booster status )
[3] ( Device list )
[4] ( Extender setup )
[5] ( Booster (not supported) )
[6] ( Wi-Fi test )
| Extenders: 2
|   Meshel living room: link good
|   Meshel office: link good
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

// The extender wizard's paragraphs hold the library's lists, a tab after each item's number or bullet: the screen
// shows them with blanks instead, every item's text in one column ("| " and a tab stop of four), and no tab byte
// reaches the transcript.
TEST(HostScriptTest, TheWizardsListsStandAlignedWithoutATab) {
    const std::string transcript = runScript(
        {"--model", "1", "--firmware", "10.01.14"},
        "tap Extender setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
        "tap By Wi-Fi\nwait 3\ntap Switch on WPS\nwait 13\ntap Skip\nwait 2\ntap Skip\nwait 2\ntap Next\nwait 1\n"
        "tap Start the test\nwait 2\ntap Next\nwait 1\ntap The light blinks white\nwait 3\nquit\n");
    EXPECT_EQ(transcript.find('\t'), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("\\t"), std::string::npos) << transcript;
    for (const char* list : {
             "| Have these at hand\n| 1.  Your Meshel\n| 2.  Its power supply\n"
             "| 3.  An Ethernet cable, if you want to connect it by cable\n| 4.  Access to your Harbex\n"
             "| The installation takes about ten minutes.\n",
             "| \xe2\x80\xa2   Above the floor, for example on a shelf\n| \xe2\x80\xa2   In the open, not in a cupboard\n",
             "| Pair your Meshel\n| 1.  Press the pairing button on your Harbex, then the pairing button on your Meshel.\n"
             "| 2.  Tap Start pairing.\n",
         }) {
        EXPECT_NE(transcript.find(list), std::string::npos) << list << "\n" << transcript;
    }
    // Whatever the list, an item's text begins in the same column as every other item's.
    const std::regex item(R"(^\| (\d+\.|\xe2\x80\xa2)( +)\S)");
    std::istringstream lines(transcript);
    int items = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, item)) continue;
        ++items;
        const std::size_t symbolColumns = m[1].str().rfind("\xe2", 0) == 0 ? 1 : m[1].length();
        EXPECT_EQ(2 + symbolColumns + m[2].length(), 6u) << line;
    }
    EXPECT_GE(items, 11) << transcript;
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

// The library's own text, shown as it means it: the zero-width spaces it puts after each colon of an IPv6 address
// (places where a long label may break) show as nothing; a cell's detail of two lines (a device below an extender:
// IP, then MAC) shows its second line on a line of its own after "| "; and return on the rename screen with a
// name too long for it is the screen's Done (which refuses the name), with nothing more said.
TEST(HostScriptTest, TheLibrarysOwnTextShowsAsItMeansIt) {
    const std::string details = runScript({"--model", "1", "--firmware", "10.01.14"},
                                          "tap Device list\nwait 3\ntap My phone\nwait 3\nquit\n");
    EXPECT_NE(details.find("  [5] IPv6 address | 2001:db8:4f2a:100::34\n"), std::string::npos) << details;
    EXPECT_EQ(details.find("\\u200b"), std::string::npos) << details;

    const std::string extender = runScript({"--model", "1", "--firmware", "10.01.14"},
                                           "tap Extender setup\nwait 3\ntap Meshel living room\nwait 3\nquit\n");
    for (const char* device : {"Kitchen tablet | IP 192.168.1.28\n  | MAC 2C:BE:08:7A:10:04\n",
                               "Bedroom speaker | IP 192.168.1.29\n  | MAC F4:F5:D8:33:20:05\n"})
        EXPECT_NE(extender.find(device), std::string::npos) << device << "\n" << extender;
    EXPECT_EQ(extender.find("\\n"), std::string::npos) << extender;

    const std::string rename = runScript({"--model", "1", "--firmware", "10.01.14"},
                                         "tap Device list\nwait 3\ntap My phone\nwait 3\ntap Name\nwait 2\nclear\n"
                                         "type " + std::string(40, 'a') + "\nreturn\nwait 1\nquit\n");
    const auto pressed = rename.find("> return\n");
    ASSERT_NE(pressed, std::string::npos) << rename;
    EXPECT_EQ(rename.compare(pressed, std::string::npos,
                             "> return\n[analytics] action Internet/Harbex/DeviceList/DeviceDetails/ChangeName/Done\n"
                             "> wait 1\n> quit\n[host] device list ended\n"),
              0)
        << rename.substr(pressed);
    EXPECT_NE(rename.find("| The name is too long: 32 characters at most.\n"), std::string::npos) << rename;
}

}  // namespace
