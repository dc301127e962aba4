#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

namespace {

using kestrune::testing::runHostScript;

void expectAll(const std::string& transcript, const std::vector<std::string>& expected) {
    for (const auto& text : expected) EXPECT_NE(transcript.find(text), std::string::npos) << text << "\n" << transcript;
}

/// The walk ends back on the host's home screen, after the last landing screen.
void expectBackHome(const std::string& transcript) {
    const auto lastLanding = transcript.rfind("== Meshel Wi-Fi extenders ==");
    ASSERT_NE(lastLanding, std::string::npos) << transcript;
    EXPECT_GT(transcript.rfind("== Kestrune host =="), lastLanding) << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

// On the firmware R4.2.1 the home screen's button refuses the extender setup (not supported there): the walks
// start it with the host's launch call, which is made whatever the support answer.
// Each landing state through the terminal host in script mode, ended by Back or a swipe.
struct HostCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* script;
    std::vector<std::string> expected;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class LandingHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(LandingHostTest, ScriptWalksTheLanding) {
    const auto& c = GetParam();
    const std::string transcript = runHostScript(c.arguments, c.script);
    expectAll(transcript, c.expected);
    expectBackHome(transcript);
}

INSTANTIATE_TEST_SUITE_P(
    States, LandingHostTest,
    ::testing::Values(
        HostCase{"PairedExtendersPollAndBack",
                 {"--model", "1", "--firmware", "R4.2.1"},
                 "launch extender-setup\nwait 2\ntap Meshel living room\nwait 6\ntap Back\nwait 1\ntap Back\nwait 1\nquit\n",
                 {"Meshel living room", "Meshel office", "Connected to Harbex", "( Add a Meshel )",
                  "[analytics] state Internet/Harbex/MeshelDeviceList",
                  "[analytics] action Internet/Harbex/MeshelDeviceList/DeviceInformation",
                  "[analytics] state Internet/Harbex/MeshelDeviceList/DeviceInformation"}},
        HostCase{"NoExtenderDiscoverAndSwipeBack",
                 {"--scenario", "empty-home", "--model", "1", "--firmware", "R4.2.1"},
                 "launch extender-setup\nwait 2\ntap Discover Meshel\nwait 1\ntap Done\nwait 2\nswipe back\nwait 1\nquit\n",
                 {"More Wi-Fi in every room", "( Discover Meshel )", "https://help.kestrune.example/meshel/discover",
                  "[analytics] state Internet/Harbex/MeshelInstallation",
                  "[analytics] action Internet/Harbex/MeshelInstallation/DiscoverMeshel"}},
        HostCase{"NotOnTheHomeWiFi",
                 {"--scenario", "away-from-home", "--model", "1", "--firmware", "R4.2.1"},
                 "launch extender-setup\nwait 30\ntap Open settings\ntap Back\nwait 1\nquit\n",
                 {"Simulated phone on the cellular network", "Not connected to your Wi-Fi", "( Try again )",
                  "[analytics] state Internet/Harbex/MeshelError",
                  "[analytics] action Internet/Harbex/MeshelError/OpenSystemSettings"}},
        HostCase{"NetworkErrorAndTryAgain",
                 {"--scenario", "failing-gateway", "--model", "1", "--firmware", "R4.2.1"},
                 "launch extender-setup\nwait 30\ntap Try again\nwait 30\ntap Back\nwait 1\nquit\n",
                 {"Something went wrong", "[analytics] state Internet/Harbex/MeshelError",
                  "[analytics] action Internet/Harbex/MeshelError/Retry"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Against a simulated gateway of its own (as `gateway-sim` started by hand), reached through the remote tunnel the
// host reports: Add shows only the warning.
TEST(LandingHostTest, RemoteTunnelAgainstAGatewayOfItsOwn) {
    gatewaysim::GatewaySimulator sim;
    sim.start("empty-home");
    const std::string port = std::to_string(sim.port());
    const std::string transcript =
        runHostScript({"--gateway", "127.0.0.1:" + port, "--tunnel-port", port, "--user", sim.credentials().username,
                       "--password", sim.credentials().password, "--model", "1", "--firmware", "R4.2.1"},
                      "launch extender-setup\nwait 2\ntap Add a Meshel\nwait 1\ntap OK\nwait 1\ntap Back\nwait 1\nquit\n");
    expectAll(transcript, {"More Wi-Fi in every room", "Not available away from home",
                           "[analytics] state Internet/Harbex/MeshelInstallation/RemoteWarning",
                           "[analytics] action Internet/Harbex/MeshelInstallation/RemoteWarning/OK"});
    expectBackHome(transcript);
    EXPECT_GT(sim.requestCount(), 0u);
    sim.stop();
}

}  // namespace
