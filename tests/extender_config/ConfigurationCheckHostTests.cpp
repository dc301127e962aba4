// The Wi-Fi configuration check through the terminal host in script mode: in the wizard after the connection
// type, WPS switched on with the re-check after the wait, the other issues skipped, placement, then the
// installation stopped and the flow left; against the host's own simulated gateway and against a gateway-sim
// started on its own port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

namespace {

// On the firmware R4.2.1 the home screen's button refuses the extender setup (not supported there): the walks
// start it with the host's launch call, which is made whatever the support answer.
const char* kScript =
    "launch extender-setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
    "tap By Wi-Fi\nwait 3\ntap Switch on WPS\nwait 13\ntap Skip\nwait 2\ntap Skip\nwait 2\n"
    "tap Cancel\nwait 1\ntap Stop installation\nwait 3\ntap Back\nwait 1\nquit\n";

void expectTheWalk(const std::string& transcript) {
    std::size_t at = 0;
    // The screens in the order of the walk.
    for (const char* text : {"== Connection ==", "Checking your Wi-Fi settings...", "WPS is off",
                             "Updating your Wi-Fi settings...", "Your 2.4 GHz and 5 GHz networks differ",
                             "Your 2.4 GHz network is hidden", "== Placement ==", "Do you want to stop the installation?",
                             "== Meshel Wi-Fi extenders ==", "== Kestrune host =="}) {
        const auto found = transcript.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << transcript;
        at = found;
    }
    for (const char* expected : {"[analytics] state Internet/Harbex/MeshelInstallation/IssueResolution/WpsInactive",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/IssueResolution/WpsInactive/ActivateWps",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/IssueResolution/ChannelsDiffer/Skip",
                                 "[analytics] action Internet/Harbex/MeshelInstallation/IssueResolution/24GhzHidden/Skip"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

TEST(ConfigurationCheckHostTest, ScriptWalksTheCheckInTheWizard) {
    expectTheWalk(kestrune::testing::runHostScript({"--model", "1", "--firmware", "R4.2.1"}, kScript));
}

TEST(ConfigurationCheckHostTest, ScriptWalksTheCheckAgainstAGatewayOfItsOwn) {
    gatewaysim::GatewaySimulator sim;
    sim.start("typical-home");
    const std::string transcript = kestrune::testing::runHostScript(
        {"--gateway", "127.0.0.1:" + std::to_string(sim.port()), "--user", sim.credentials().username, "--password",
         sim.credentials().password, "--model", "1", "--firmware", "R4.2.1"},
        kScript);
    expectTheWalk(transcript);
    std::size_t wpsChanges = 0;
    for (const auto& r : sim.requestLog())
        if (r.callName == "NMC/Wifi:setWPSEnable") ++wpsChanges;
    EXPECT_EQ(wpsChanges, 1u);
    sim.stop();
}

// Interrupted: a back swipe abandoned on the first issue screen leaves it working; on a later issue screen Back
// followed at once by Back (or Cancel) goes back one step only, with no question left behind.
TEST(ConfigurationCheckHostTest, InterruptionsOnTheIssueScreens) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "R4.2.1"},
        "launch extender-setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
        "tap By Wi-Fi\nwait 3\nswipe cancel\nwait 1\ntap Switch on WPS\nwait 13\n"
        "tap Back\ntap Back\nwait 1\nscreen\ntap By Wi-Fi\nwait 3\ntap Back\ntap Cancel\nwait 1\nscreen\nquit\n");
    std::size_t at = 0;
    for (const char* text : {"> swipe cancel", "WPS is off", "> tap Switch on WPS", "Updating your Wi-Fi settings...",
                             "Your 2.4 GHz and 5 GHz networks differ", "> tap Back", "> tap Back",
                             "refused: touches are ignored", "> screen", "== Connection ==", "> tap By Wi-Fi",
                             "Your 2.4 GHz and 5 GHz networks differ", "> tap Back", "> tap Cancel",
                             "refused: touches are ignored", "> screen", "== Connection =="}) {
        const auto found = transcript.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << transcript;
        at = found + 1;
    }
    EXPECT_EQ(transcript.find("Do you want to stop the installation?"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("== Use ==", transcript.find("> tap Back")), std::string::npos) << transcript;
}

}  // namespace
