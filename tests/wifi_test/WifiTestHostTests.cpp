// The Wi-Fi test walked through the terminal host in script mode: with the simulated gateway inside the host,
// and against a gateway started on its own port that the host reaches with --gateway.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "gatewaysim/GatewaySimulator.h"
#include "gatewaysim/Scenario.h"
#include "support/HostScript.h"

namespace {

/// A scenario file: the typical home with the phone (a tablet) weak behind the living-room extender.
class WeakTabletScenario {
public:
    WeakTabletScenario() {
        auto document = gatewaysim::loadScenario("typical-home").document;
        document["phone"] = {{"wifiAddress", "192.168.1.34"},
                             {"name", "Ada's tablet"},
                             {"idiom", "tablet"},
                             {"placement", {{"parent", "3C:58:5D:10:20:01"}, {"link", "wifi"}, {"signalStrength", -84}}}};
        path_ = (std::filesystem::temp_directory_path() /
                 ("kestrune-wifi-test-" + std::to_string(::getpid()) + "-weak-tablet.json"))
                    .string();
        std::ofstream(path_) << document.dump(2);
    }
    ~WeakTabletScenario() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

void expectInOrder(const std::string& transcript, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const auto& text : expected) {
        const auto found = transcript.find(text, at);
        ASSERT_NE(found, std::string::npos) << "\"" << text << "\" (in order)\n" << transcript;
        at = found + text.size();
    }
}

TEST(WifiTestHostTest, ScriptRunsTheTestAndGoesBackHome) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "R4.2.1"}, "tap Wi-Fi test\nwait 1\nwait 3\ntap Back\nwait 1\nquit\n");
    expectInOrder(transcript, {"[6] ( Wi-Fi test )", "> tap Wi-Fi test", "[analytics] state Internet/Harbex/WLANTest/Testing",
                               "== Wi-Fi test ==", "Testing your Wi-Fi connection...",
                               "> wait 3", "[analytics] state Internet/Harbex/WLANTest/ConnectionExcellent",
                               "Your connection is excellent.", "Harbex | Harbex Zenith", "My phone | Your smartphone",
                               "> tap Back", "== Kestrune host =="});
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

TEST(WifiTestHostTest, ScriptFollowsAWeakTabletToItsSuggestions) {
    WeakTabletScenario scenario;
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "R4.2.1", "--scenario", scenario.path()},
        "tap Wi-Fi test\nwait 4\ntap My phone\nwait 1\ntap Extend your Wi-Fi\nwait 1\ntap Discover Meshel\nwait 1\n"
        "tap Done\nwait 1\ntap Back\nwait 1\ntap Back\nwait 1\ntap Back\nwait 1\nquit\n");
    expectInOrder(transcript,
                  {"Your Wi-Fi connection is weak.", "Meshel living room | Meshel", "My phone | Your tablet",
                   "> tap My phone", "[analytics] action Internet/Harbex/WLANTest/ConnectionWeak/CurrentDevice",
                   "The Wi-Fi signal between your device and Meshel living room is weak.",
                   "> tap Extend your Wi-Fi",
                   "Your device is far from Meshel living room. Another Meshel between them extends your Wi-Fi.",
                   "> tap Discover Meshel", "https://help.kestrune.example/discover-meshel", "> tap Done",
                   "== Kestrune host =="});
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

// The host reaches a gateway it did not start, on that gateway's own port, and plays the phone of the
// scenario the gateway runs.
TEST(WifiTestHostTest, ScriptAgainstAGatewayStartedOnItsOwn) {
    WeakTabletScenario scenario;
    gatewaysim::GatewaySimulator gateway;
    gateway.start(scenario.path());
    const std::string transcript = kestrune::testing::runHostScript(
        {"--gateway", "127.0.0.1:" + std::to_string(gateway.port()), "--scenario", scenario.path(), "--user", "admin",
         "--password", gateway.credentials().password, "--model", "1", "--firmware", "R4.2.1"},
        "tap Wi-Fi test\nwait 4\ntap Back\nwait 1\nquit\n");
    gateway.stop();
    EXPECT_EQ(transcript.find("Simulated gateway"), std::string::npos) << "the host started no gateway of its own";
    expectInOrder(transcript, {"Gateway 127.0.0.1:PORT", "== Wi-Fi test ==", "Your Wi-Fi connection is weak.",
                               "My phone | Your tablet", "> tap Back", "== Kestrune host =="});
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
