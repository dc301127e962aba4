// The status table walked through the terminal host in script mode, against a simulated gateway started on its
// own port: the table with a weak booster row, its tips, the LED behaviour, a refresh, and the flow ended by Back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(StatusHostTest, ScriptWalksTheStatusTableItsTipsAndTheLEDBehaviour) {
    const std::string transcript = kestrune::testing::runHostScriptAgainstOwnGateway(
        "typical-home", {"--model", "0", "--firmware", "10.01.14"},
        "tap Booster\nwait 3\n"
        "tap What the Skyrel's lights mean\nwait 1\ntap Done\nwait 1\n"
        "tap Skyrel\nwait 1\ntap Back\nwait 1\n"
        "wait 5\ntap Back\nwait 1\nquit\n",
        [](gatewaysim::GatewaySimulator& sim) { sim.changeBooster({{"bars", 2}}); });
    for (const char* expected :
         {"== Skyrel booster ==",
          "[3] image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
          "image:mobileSignalStrength2 | image:exclamationOrange | image:wlanConnectionBottomLine",
          "[5] ( What the Skyrel's lights mean )", "== The Skyrel's lights ==", "[1] Back disabled   [2] Done",
          "== Mobile signal ==", "The mobile signal is weak", "[analytics] state Internet/Harbex/SkyrelStatus",
          "[analytics] action Internet/Harbex/SkyrelStatus/LedBehaviour",
          "[analytics] state Internet/Harbex/SkyrelLEDBehaviour",
          "[analytics] action Internet/Harbex/SkyrelLEDBehaviour/Done",
          "[analytics] action Internet/Harbex/SkyrelStatus/LTEConnectionQuality",
          "[analytics] state Internet/Harbex/SkyrelStatus/LTEConnectionQuality"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    // Back on the table after each screen, the flow ended once, and the walk ends on the host's home screen.
    EXPECT_EQ(count(transcript, "[analytics] state Internet/Harbex/SkyrelStatus\n"), 3u) << transcript;
    EXPECT_EQ(count(transcript, "[host] booster flow ended"), 1u) << transcript;
    EXPECT_GT(transcript.rfind("== Kestrune host =="), transcript.rfind("== Skyrel booster =="));
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

// A back swipe started over the status table and abandoned: the table goes on refreshing, so the weaker
// signal the gateway reports after the swipe shows on the next refresh.
TEST(StatusHostTest, ScriptAbandonsABackSwipeOverTheStatusTable) {
    const std::string transcript = kestrune::testing::runHostScriptAgainstOwnGateway(
        "typical-home", {"--model", "0", "--firmware", "10.01.14"},
        "tap Booster\nwait 3\nswipe cancel\nwait 1\nwait 10\nscreen\ntap Back\nwait 1\nquit\n",
        [](gatewaysim::GatewaySimulator& sim) { sim.changeBoosterAfter(3.5, {{"bars", 2}}); });
    const auto swipe = transcript.find("> swipe cancel");
    ASSERT_NE(swipe, std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("image:mobileSignalStrength2"), transcript.find("image:mobileSignalStrength2", swipe))
        << transcript;
    const auto last = transcript.rfind("> screen");
    ASSERT_NE(last, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("image:mobileSignalStrength2", last), std::string::npos) << transcript;
    EXPECT_EQ(count(transcript, "[host] booster flow ended"), 1u) << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
