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
