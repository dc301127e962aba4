// The extender details walked through the terminal host in script mode, against a gateway started on its own
// port: rename, the new name on the landing, unpair confirmed, and back home.
#include <gtest/gtest.h>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

namespace {

void expectInOrder(const std::string& transcript, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const auto& text : expected) {
        const auto found = transcript.find(text, at);
        ASSERT_NE(found, std::string::npos) << "\"" << text << "\" (in order)\n" << transcript;
        at = found + text.size();
    }
}

TEST(ExtenderDetailsHostTest, RenameAndUnpairThroughTheHost) {
    gatewaysim::GatewaySimulator gateway;
    gateway.start("typical-home");
    const std::string transcript = kestrune::testing::runHostScript(
        {"--gateway", "127.0.0.1:" + std::to_string(gateway.port()), "--scenario", "typical-home", "--model", "1",
         "--firmware", "R4.2.1"},
        "tap Extender setup\nwait 2\ntap Meshel office\nwait 1\ntap Name\nwait 1\nclear\ntype Attic\ntap Done\nwait 3\n"
        "tap Back\nwait 2\ntap Attic\nwait 1\ntap Remove this Meshel\nwait 1\ntap Remove\nwait 5\ntap Back\nwait 1\nquit\n");
    std::size_t unpairs = 0;
    for (const auto& r : gateway.requestLog())
        if (r.callName == "Devices.Device.3C:58:5D:10:20:02.SSW:unpair") ++unpairs;
    gateway.stop();
    expectInOrder(transcript, {"> tap Meshel office", "== Meshel ==", "Name | Meshel office", "Ethernet | Port 3",
                               "> tap Done", "Name | Attic", "> tap Back", "( Attic )", "> tap Attic",
                               "[analytics] action Internet/Harbex/MeshelDeviceList/DeviceInformation/UnpairMeshel",
                               "Do you want to remove this Meshel from your home network?", "> tap Remove",
                               "== Meshel Wi-Fi extenders ==", "( Meshel living room )", "> tap Back",
                               "== Kestrune host =="});
    EXPECT_EQ(unpairs, 1u);
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    // After the unpair, the landing's list no longer shows the office.
    const auto last = transcript.rfind("== Meshel Wi-Fi extenders ==");
    EXPECT_EQ(transcript.find("( Attic )", last), std::string::npos) << transcript.substr(last);
}

}  // namespace
