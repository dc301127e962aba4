#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostScript.h"

namespace {

// On the firmware R4.2.1 (static pairing) the home screen's button refuses the extender setup, not supported
// there: the walks start it with the host's launch call, made whatever the support answer.

// One whole road of the setup wizard through the terminal host in script mode: Add on the intro, the set-top box
// use case over Wi-Fi with the connection test, static pairing, installation complete, Done, and Back home from the landing.
TEST(WizardHostTest, ScriptWalksTheWholeRoad) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--scenario", "empty-home", "--model", "1", "--firmware", "R4.2.1"},
        "launch extender-setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Connect my Vidora\nwait 1\n"
        "tap By Wi-Fi\nwait 2\ntap Next\nwait 1\ntap Start the test\nwait 2\ntap Next\nwait 1\n"
        "tap The light blinks white\nwait 1\n"
        "tap What is pairing?\nwait 1\ntap Done\nwait 1\ntap The light is white\nwait 1\ntap Next\nwait 1\n"
        "tap Done\nwait 3\ntap Back\nwait 1\nquit\n");
    std::size_t at = 0;
    // The screens in the order of the road.
    for (const char* title : {"== Before you start ==", "== Use ==", "== Connection ==", "== Placement ==",
                              "== Connection test ==", "== Switch on ==", "== Pairing ==", "== Vidora ==",
                              "== Installed ==", "== Meshel Wi-Fi extenders ==", "== Kestrune host =="}) {
        const auto found = transcript.find(title, at);
        ASSERT_NE(found, std::string::npos) << title << "\n" << transcript;
        at = found;
    }
    for (const char* expected : {"[analytics] state Internet/Harbex/MeshelInstallation/Preparation",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/UseCase/PairTV",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/ConnectionType/Wlan",
                                 "[analytics] state Internet/Harbex/MeshelInstallation/ConnectWlan/ConnectionExcellent",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/ConnectWlan/ConnectionExcellent/Continue",
                                 "[analytics] state Internet/Harbex/MeshelInstallation/Pairing/WhatIsPairing",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/ConnectTV/Next",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/InstallationComplete/Done"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace

namespace {

// Through the host: the choice tapped right after a swipe back from the connection type (the screen still
// sliding away) is refused, reports nothing and the use case screen follows.
TEST(WizardHostTest, AChoiceTappedWhileTheConnectionTypeSlidesAwayIsRefused) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--scenario", "empty-home", "--model", "1", "--firmware", "R4.2.1"},
        "launch extender-setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
        "swipe back\ntap 5\nwait 3\nquit\n");
    const auto tapped = transcript.find("> tap 5");
    ASSERT_NE(tapped, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("refused: touches are ignored", tapped), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("ConnectionType/Wlan"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("== Use ==", tapped), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("== Placement =="), std::string::npos) << transcript;
}

}  // namespace
