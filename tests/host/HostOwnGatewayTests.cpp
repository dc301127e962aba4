// The terminal host against a gateway-sim that runs on its own port, as a person starts it by hand:
// `gateway-sim --port N` and `kestrune-host --gateway 127.0.0.1:N`.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

namespace {

struct OwnGatewayWalk {
    const char* name;
    std::vector<std::string> extraArguments;
    std::vector<gatewaysim::Fault> faults;
    const char* mustShow;
    const char* mustNotShow;
};

void PrintTo(const OwnGatewayWalk& walk, std::ostream* out) { *out << walk.name; }

class HostOwnGatewayTest : public ::testing::TestWithParam<OwnGatewayWalk> {};

TEST_P(HostOwnGatewayTest, DeviceListAgainstAGatewayOnItsOwnPort) {
    const auto& walk = GetParam();
    gatewaysim::GatewaySimulator sim;
    sim.start("typical-home");
    for (const auto& fault : walk.faults) sim.injectFault(fault);
    std::vector<std::string> arguments{"--gateway", "127.0.0.1:" + std::to_string(sim.port())};
    arguments.insert(arguments.end(), walk.extraArguments.begin(), walk.extraArguments.end());

    const std::string transcript = kestrune::testing::runHostScript(arguments, "tap Device list\nwait 30\nquit\n");
    sim.stop();

    EXPECT_NE(transcript.find("Gateway 127.0.0.1:PORT"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find(walk.mustShow), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find(walk.mustNotShow), std::string::npos) << transcript;
}

gatewaysim::Fault droppedTopology() {
    return gatewaysim::Fault::dropConnection(10).on("Devices.Device.HGW:topology");
}

INSTANTIATE_TEST_SUITE_P(
    Walks, HostOwnGatewayTest,
    ::testing::Values(
        // The login is the scenario's: the home's devices are listed.
        OwnGatewayWalk{"ListsTheHome", {}, {}, "Old laptop >", "Not connected to your Wi-Fi"},
        // The gateway is reachable over the home Wi-Fi, so a refused login is no Wi-Fi problem.
        OwnGatewayWalk{"RefusedLogin",
                       {"--password", "not-the-password"},
                       {},
                       "Connection failed",
                       "Not connected to your Wi-Fi"},
        // Neither is a call the gateway drops.
        OwnGatewayWalk{"DroppedCalls",
                       {},
                       {droppedTopology()},
                       "Connection failed",
                       "Not connected to your Wi-Fi"}),
    [](const ::testing::TestParamInfo<OwnGatewayWalk>& info) { return std::string(info.param.name); });

}  // namespace
