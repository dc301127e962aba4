// The booster flow walked through the terminal host in script mode: the status query, the landing's intro and
// error screens with their pages, and the flow ended by Back, by the back swipe and by the host's cancel call
// (after the flow had ended by Back, the host's cancel call finds nothing left to end).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// An empty home has no booster: the query answers 1 and the landing shows the intro.
TEST(BoosterHostTest, ScriptWalksTheIntroAndEndsTheFlowEveryWay) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--scenario", "empty-home"},
        "tap Booster status\nwait 1\n"
        "tap Booster\nwait 3\ntap Discover Skyrel\nwait 1\ntap Done\nwait 3\ntap Back\nwait 1\n"
        "tap Booster\nwait 0.5\ncancel\nwait 3\nquit\n");
    for (const char* expected :
         {"Booster status: 1 (not installed)", "== Skyrel booster ==", "Improve your internet speed",
          "( Install a Skyrel )", "( Discover Skyrel )", "Web page: https://help.kestrune.example/skyrel/discover",
          "[analytics] state Internet/Harbex/SkyrelInstallation",
          "[analytics] action Internet/Harbex/SkyrelInstallation/Discover"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    // Two launches, two ends, each reported once; the walk ends on the host's home screen.
    EXPECT_EQ(count(transcript, "[host] booster flow ended"), 2u) << transcript;
    EXPECT_GT(transcript.rfind("== Kestrune host =="), transcript.rfind("== Skyrel booster =="));
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

TEST(BoosterHostTest, ScriptEndsTheFlowByTheBackSwipe) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--scenario", "empty-home"}, "tap Booster\nwait 3\nswipe back\nwait 1\ncancel\nwait 1\nquit\n");
    EXPECT_NE(transcript.find("Improve your internet speed"), std::string::npos) << transcript;
    EXPECT_EQ(count(transcript, "[host] booster flow ended"), 1u) << transcript;
    EXPECT_GT(transcript.rfind("== Kestrune host =="), transcript.rfind("== Skyrel booster =="));
    // The swipe ended it: the host's cancel afterwards finds nothing running.
    EXPECT_EQ(count(transcript, "refused"), 1u) << transcript;
    EXPECT_GT(transcript.find("refused: nothing to cancel"), transcript.find("[host] booster flow ended")) << transcript;
}

// A back swipe started on the landing while its check waits, and abandoned: the landing checks again and shows
// the intro instead of the activity screen for good.
TEST(BoosterHostTest, ScriptAbandonsABackSwipeOnTheLandingWhileItsCheckWaits) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--scenario", "empty-home"}, "tap Booster\nwait 0.5\nswipe cancel\nwait 30\nscreen\nquit\n");
    const auto swipe = transcript.find("> swipe cancel");
    ASSERT_NE(swipe, std::string::npos) << transcript;
    const auto last = transcript.rfind("> screen");
    ASSERT_NE(last, std::string::npos) << transcript;
    const std::string finalScreen = transcript.substr(last);
    EXPECT_NE(finalScreen.find("( Install a Skyrel )"), std::string::npos) << transcript;
    EXPECT_EQ(finalScreen.find("image: loader"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("[analytics] state Internet/Harbex/SkyrelInstallation", swipe), std::string::npos)
        << transcript;
    // The flow goes on until the quit ends it.
    EXPECT_EQ(count(transcript.substr(0, last), "[host] booster flow ended"), 0u) << transcript;
    EXPECT_EQ(count(transcript, "[host] booster flow ended"), 1u) << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

// On a gateway that fails every call, the host's cancel while the check's first read waits for its retry ends
// the read and its retries: one WWAN mode read reaches the gateway, not three.
TEST(BoosterHostTest, ScriptCancelOnAFailingGatewayStopsTheReadAndItsRetries) {
    const auto logFile = std::filesystem::temp_directory_path() /
                         ("kestrune-booster-failing-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(logFile);
    const std::string transcript = kestrune::testing::runHostScript(
        {"--scenario", "failing-gateway", "--log", logFile.string()},
        "tap Booster\nwait 1.5\ncancel\nwait 30\ncancel\nquit\n");
    std::ifstream log(logFile);
    std::size_t sent = 0;
    // A request's dump is one log line, its own line feeds shown as "\n".
    for (std::string line; std::getline(log, line);)
        sent += line.find("=====Outgoing HTTP request=====\\nURL: ") != std::string::npos &&
                line.find("/sysbus/NMC/WWAN:getWWanMode\\nHeaders: ") != std::string::npos;
    std::filesystem::remove(logFile);
    EXPECT_EQ(sent, 1u) << transcript;
    EXPECT_EQ(count(transcript, "[host] booster flow ended"), 1u) << transcript;
    EXPECT_GT(transcript.rfind("== Kestrune host =="), transcript.rfind("== Skyrel booster =="));
}

// Against a gateway started on its own port: a booster the subscription does not cover.
TEST(BoosterHostTest, ScriptWalksTheNotSupportedScreenAgainstItsOwnGateway) {
    const std::string transcript = kestrune::testing::runHostScriptAgainstOwnGateway(
        "typical-home", {"--model", "0", "--firmware", "10.01.14"},
        "tap Booster status\nwait 1\ntap Booster\nwait 3\ntap Check availability\nwait 1\ntap Done\nwait 3\n"
        "tap Back\nwait 1\nquit\n",
        [](gatewaysim::GatewaySimulator& sim) { sim.changeBooster({{"wwanMode", "Disable"}}); });
    for (const char* expected :
         {"Booster status: 2 (not supported)", "== Skyrel booster ==", "Skyrel not supported",
          "( Check availability )", "Web page: https://help.kestrune.example/skyrel/availability",
          "[analytics] state Internet/Harbex/SkyrelErrorNotSupported",
          "[analytics] action Internet/Harbex/SkyrelErrorNotSupported/CheckAvailability"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    EXPECT_EQ(count(transcript, "[host] booster flow ended"), 1u) << transcript;
    EXPECT_GT(transcript.rfind("== Kestrune host =="), transcript.rfind("== Skyrel booster =="));
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
