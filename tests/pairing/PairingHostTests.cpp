// The extender setup with the connection test and interactive pairing, walked through the terminal host in
// script mode: against the gateway it starts itself, and against a gateway-sim on its own port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostScript.h"

namespace {

// Extend the Wi-Fi over Wi-Fi: the configuration check switches WPS on and the other issues are skipped, the test rates the phone's place, the gateway pairs a new extender 25 s after the
// pairing screen subscribed, installation complete names it, Done returns to the landing, Back to the host.
const char* kScript =
    "tap Extender setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
    "tap By Wi-Fi\nwait 3\ntap Switch on WPS\nwait 13\ntap Skip\nwait 2\ntap Skip\nwait 2\ntap Next\nwait 1\ntap Start the test\nwait 2\ntap Next\nwait 1\n"
    "tap The light blinks white\nwait 3\ntap Start pairing\nwait 30\ntap Next\nwait 1\ntap Done\nwait 3\n"
    "tap Back\nwait 1\nquit\n";

void expectTheRoad(const std::string& transcript) {
    std::size_t at = 0;
    for (const char* shown : {"WPS is off", "== Placement ==", "== Connection test ==", "Very good connection", "== Switch on ==", "== Pairing ==",
                              "Pairing your Meshel...", "Your Meshel is paired with your Harbex.", "== Installed ==",
                              "Meshel hallway", "== Meshel Wi-Fi extenders ==", "== Kestrune host =="}) {
        const auto found = transcript.find(shown, at);
        ASSERT_NE(found, std::string::npos) << shown << "\n" << transcript;
        at = found;
    }
    for (const char* expected : {"[analytics] state Internet/Harbex/MeshelInstallation/ConnectWlan/ConnectionExcellent",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/Pairing/PlusButtonsPressed",
                                 "[analytics] state Internet/Harbex/MeshelInstallation/Pairing/PairingSuccessful",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/InstallationComplete/Done"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

TEST(PairingHostTest, ConnectionTestAndInteractivePairingThroughTheHost) {
    expectTheRoad(kestrune::testing::runHostScript(
        {"--scenario", "typical-home", "--model", "1", "--firmware", "10.01.14"}, kScript));
}

TEST(PairingHostTest, AgainstAGatewayOnItsOwnPort) {
    const auto transcript = kestrune::testing::runHostScriptAgainstOwnGateway(
        "typical-home", {"--model", "1", "--firmware", "10.01.14"}, kScript);
    EXPECT_NE(transcript.find("Gateway 127.0.0.1:PORT"), std::string::npos) << transcript;
    expectTheRoad(transcript);
}

}  // namespace

namespace {

// From the landing to the switch-on step over Wi-Fi, through the configuration check and the connection test.
const char* kToSwitchOn =
    "tap Extender setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
    "tap By Wi-Fi\nwait 3\ntap Switch on WPS\nwait 13\ntap Skip\nwait 2\ntap Skip\nwait 2\ntap Next\nwait 1\n"
    "tap Start the test\nwait 2\ntap Next\nwait 1\n";

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

struct EndCase {
    const char* name;
    std::string script;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PairingHostEndTest : public ::testing::TestWithParam<EndCase> {};

// The host's cancel right after a navigation of the wizard: one "ended" line, and after it no analytics and no
// gateway call (the library's log on the transcript with --verbose shows each call as it goes out).
TEST_P(PairingHostEndTest, NothingRunsAfterTheEnd) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--scenario", "typical-home", "--model", "1", "--firmware", "10.01.14", "--verbose"}, GetParam().script);
    const std::string endedLine = "[host] extender setup ended";
    ASSERT_EQ(count(transcript, endedLine), 1u) << transcript;
    const auto ended = transcript.find(endedLine);
    const std::string after = transcript.substr(ended);
    EXPECT_EQ(after.find("=====Outgoing HTTP request====="), std::string::npos) << after;
    EXPECT_EQ(after.find("[analytics]"), std::string::npos) << after;
    EXPECT_GT(transcript.rfind("== Kestrune host =="), ended);
}

INSTANTIATE_TEST_SUITE_P(
    Cancels, PairingHostEndTest,
    ::testing::Values(EndCase{"DuringThePushOfTheWizard", "tap Extender setup\nwait 2\ntap Add a Meshel\ncancel\nwait 10\nquit\n"},
                      EndCase{"SwipeBackFromSwitchOnThenCancel",
                              std::string(kToSwitchOn) + "swipe back\ncancel\nwait 10\nquit\n"},
                      EndCase{"WhileThePairingPollIsHeld",
                              std::string(kToSwitchOn) + "tap The light blinks white\nwait 5\ncancel\nwait 20\nquit\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stop installation while the pairing's long poll is held: the landing's topology read is not kept waiting
// behind the poll, so the list is back a moment later instead of the loader.
TEST(PairingHostTest, StopInstallationWhileThePollIsHeldReturnsToTheListAtOnce) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--scenario", "typical-home", "--model", "1", "--firmware", "10.01.14"},
        std::string(kToSwitchOn) +
            "tap The light blinks white\nwait 5\ntap Cancel\nwait 1\ntap Stop installation\nwait 2\nscreen\nquit\n");
    const auto last = transcript.rfind("> screen");
    ASSERT_NE(last, std::string::npos) << transcript;
    const std::string shown = transcript.substr(last);
    EXPECT_NE(shown.find("== Meshel Wi-Fi extenders =="), std::string::npos) << transcript;
    EXPECT_NE(shown.find("Meshel living room"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("image: loader"), std::string::npos) << shown;
}

}  // namespace
