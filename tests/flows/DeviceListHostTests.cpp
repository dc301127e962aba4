#include <gtest/gtest.h>

#include "support/HostScript.h"

namespace {

// The device list walked through the terminal host in script mode: list, grouping, search, back.
TEST(DeviceListHostTest, ScriptWalksTheListGroupingAndSearch) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "R4.2.1"},
        "tap Device list\nwait 2\nsearch speaker\nwait 1\ncancel search\nwait 1\n"
        "tap Grouping\nwait 1\ntap By network device\ntap Done\nwait 1\ntap Back\nwait 1\nquit\n");
    for (const char* expected : {"== My devices ==", "-- Connected by Wi-Fi --", "Kitchen speaker", "Bedroom speaker",
                                 "-- Connected to Harbex --", "[analytics] state Internet/Harbex/DeviceList",
                                 "[analytics] action Internet/Harbex/DeviceList/ChangeGrouping/Done"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    // The walk ends back on the host's home screen.
    EXPECT_NE(transcript.rfind("== Kestrune host =="), std::string::npos);
    EXPECT_GT(transcript.rfind("== Kestrune host =="), transcript.rfind("== My devices =="));
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

// The same flow ended by a completed swipe back, in script mode: the host's home screen comes back and the
// host hears the end once.
TEST(DeviceListHostTest, ScriptEndsTheListByACompletedSwipeBack) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "R4.2.1"}, "tap Device list\nwait 2\nswipe back\nwait 1\nwait 30\nquit\n");
    EXPECT_NE(transcript.find("== My devices =="), std::string::npos) << transcript;
    EXPECT_GT(transcript.rfind("== Kestrune host =="), transcript.rfind("== My devices ==")) << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("error:"), std::string::npos) << transcript;
    std::size_t ends = 0;
    for (auto at = transcript.find("[host] device list ended"); at != std::string::npos;
         at = transcript.find("[host] device list ended", at + 1))
        ++ends;
    EXPECT_EQ(ends, 1u) << transcript;
    EXPECT_NE(transcript.find("> quit"), std::string::npos) << transcript;
}

}  // namespace
