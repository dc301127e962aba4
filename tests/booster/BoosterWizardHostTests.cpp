// One whole road of the booster installation wizard through the terminal host in script mode, on the scenario
// whose booster appears in the topology 60 s after the gateway starts.
#include <gtest/gtest.h>

#include "support/HostScript.h"

namespace {

TEST(BoosterWizardHostTest, ScriptInstallsABoosterOverWiFi) {
    std::string script = "tap Booster\nwait 3\ntap Install a Skyrel\nwait 1\n";
    for (int i = 0; i < 9; ++i) script += "tap Next\nwait 1\n";
    script += "tap By Wi-Fi\nwait 1\ntap Next\nwait 60\ntap Next\nwait 1\ntap Done\nwait 3\ntap Back\nwait 1\nquit\n";
    const std::string transcript = kestrune::testing::runHostScript({"--scenario", "booster-install"}, script);
    std::size_t at = 0;
    // The screens in the order of the road.
    for (const char* expected :
         {"Improve your internet speed", "== Install your Skyrel ==", "== Reception check ==", "== Window preparation ==",
          "== Attention ==", "== Positioning ==", "== Outside positioning ==", "== Antenna connection ==",
          "== Indoor positioning ==", "== Switch on ==", "== Connection type ==", "== Wi-Fi pairing ==",
          "Looking for your Skyrel...", "Your Harbex has found your Skyrel.", "== Installation complete ==",
          "[analytics] action Internet/Harbex/SkyrelInstallation/InstallationComplete/Done",
          "[host] booster flow ended", "== Kestrune host =="}) {
        const auto found = transcript.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << "\n" << transcript;
        at = found;
    }
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("Skyrel not found"), std::string::npos) << transcript;
    // Back on the landing, the check finds the booster installed: no error screen.
    EXPECT_EQ(transcript.find("SkyrelError"), std::string::npos) << transcript;
}

}  // namespace

namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The host cancels the flow while the wizard is closing: after Stop installation, and after Done on installation
// complete. Each launch ends once, on the host's home screen, with nothing of the flow left.
TEST(BoosterWizardHostTest, ScriptCancelsWhileTheWizardCloses) {
    std::string script = "tap Booster\nwait 3\ntap Install a Skyrel\nwait 1\ntap Cancel\nwait 1\n"
                         "tap Stop installation\nwait 0.2\ncancel\nwait 30\n"
                         "tap Booster\nwait 3\ntap Install a Skyrel\nwait 1\n";
    for (int i = 0; i < 9; ++i) script += "tap Next\nwait 1\n";
    script += "tap By Wi-Fi\nwait 1\ntap Next\nwait 60\ntap Next\nwait 1\ntap Done\nwait 0.2\ncancel\nwait 30\nquit\n";
    const std::string transcript = kestrune::testing::runHostScript({"--scenario", "booster-install"}, script);
    EXPECT_EQ(count(transcript, "[host] booster flow ended"), 2u) << transcript;
    EXPECT_NE(transcript.find("== Installation complete =="), std::string::npos) << transcript;
    // Nothing is reported after each end, and the host's home screen is the last screen.
    const auto lastEnd = transcript.rfind("[host] booster flow ended");
    EXPECT_EQ(transcript.find("[analytics]", lastEnd), std::string::npos) << transcript;
    const auto firstEnd = transcript.find("[host] booster flow ended");
    const auto relaunch = transcript.find("> tap Booster", firstEnd);
    EXPECT_EQ(transcript.substr(firstEnd, relaunch - firstEnd).find("[analytics]"), std::string::npos) << transcript;
    EXPECT_GT(transcript.rfind("== Kestrune host =="), transcript.rfind("== Installation complete =="));
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
