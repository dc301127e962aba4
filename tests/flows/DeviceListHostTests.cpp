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

}  // namespace
