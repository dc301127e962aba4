#include <gtest/gtest.h>

#include "support/HostScript.h"

namespace {

// List to details to rename and back, through the terminal host in script mode.
TEST(RenameHostTest, ScriptWalksListDetailsRenameAndBack) {
    // "tap 1" is the details' own Back item.
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "R4.2.1"},
        "tap Device list\nwait 2\ntap Tablet\nwait 1\ntap Name\nwait 1\nclear\ntype Tablet-2\n"
        "tap Done\nwait 4\ntap 1\nwait 6\ntap Back\nwait 1\nquit\n");
    for (const char* expected : {"== Tablet ==", "-- Configuration --", "Name | Tablet", "== Name ==",
                                 "Renaming...", "== Tablet-2 ==", "Name | Tablet-2",
                                 "[analytics] state Internet/Harbex/DeviceList/DeviceDetails",
                                 "[analytics] action Internet/Harbex/DeviceList/DeviceDetails/ChangeName"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    // Back on the list, which shows the new name, then back on the host's home screen.
    const auto lastDetails = transcript.rfind("== Tablet-2 ==");
    const auto listAgain = transcript.find("== My devices ==", lastDetails);
    ASSERT_NE(listAgain, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Tablet-2", listAgain), std::string::npos);
    EXPECT_GT(transcript.rfind("== Kestrune host =="), listAgain);
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
