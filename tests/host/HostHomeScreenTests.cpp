// The host's home screen offers each flow by a button, and says which the gateway does not support: such a
// button carries "(not supported)" and its tap is refused with the reason, launching nothing, while the console's
// "launch FLOW" still makes the launch call. The support answer is read at the tap, so credentials given after
// the start count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "HostApp.h"
#include "HostConsole.h"
#include "HostOptions.h"
#include "client/KSClient.h"
#include "gatewaysim/Scenario.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/HostScript.h"

namespace {

struct UnsupportedCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* supportLine;  // on the home screen
    const char* button;       // as the home screen draws it
    const char* tap;          // by its title or its number
    const char* refusal;
    const char* flow;         // the console's name, for "launch"
    const char* firstScreen;  // the title of the flow's first screen
};

void PrintTo(const UnsupportedCase& c, std::ostream* out) { *out << c.name; }

class HostUnsupportedFlowTest : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(HostUnsupportedFlowTest, TheButtonSaysSoItsTapIsRefusedAndLaunchStillLaunches) {
    const auto& c = GetParam();
    const std::string transcript = kestrune::testing::runHostScript(
        c.arguments, std::string(c.tap) + "\nwait 2\nscreen\nlaunch " + c.flow + "\nwait 3\nquit\n");
    const auto tapped = transcript.find(std::string("> ") + c.tap + "\n");
    const auto launched = transcript.find(std::string("> launch ") + c.flow);
    ASSERT_NE(tapped, std::string::npos) << transcript;
    ASSERT_NE(launched, std::string::npos) << transcript;
    const std::string home = transcript.substr(0, tapped);
    EXPECT_NE(home.find(c.supportLine), std::string::npos) << home;
    EXPECT_NE(home.find(c.button), std::string::npos) << home;

    // The refusal follows the tap; nothing was launched or pushed: the home screen is still on top.
    const std::string afterTap = transcript.substr(tapped, launched - tapped);
    EXPECT_EQ(afterTap.rfind(std::string("> ") + c.tap + "\nrefused: " + c.refusal + "\n", 0), 0u) << afterTap;
    for (const char* launchedSign : {"[host]", "[analytics]", c.firstScreen})
        EXPECT_EQ(afterTap.find(launchedSign), std::string::npos) << launchedSign << "\n" << afterTap;
    EXPECT_NE(afterTap.find("> screen\n== Kestrune host =="), std::string::npos) << afterTap;

    EXPECT_NE(transcript.find(c.firstScreen, launched), std::string::npos) << transcript.substr(launched);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, HostUnsupportedFlowTest,
    ::testing::Values(
        // The smallest model supports none of the flows.
        UnsupportedCase{"DeviceListOnThePetite", {"--model", "3"}, "Device list supported: no",
                        "[3] ( Device list (not supported) )", "tap Device list",
                        "the gateway does not support the device list", "device-list", "== My devices =="},
        UnsupportedCase{"WiFiTestOnThePetite", {"--model", "3"}, "Wi-Fi test supported: no",
                        "[6] ( Wi-Fi test (not supported) )", "tap 6", "the gateway does not support the Wi-Fi test",
                        "wifi-test", "== Wi-Fi test =="},
        UnsupportedCase{"ExtenderSetupOnAnOldFirmware", {"--model", "0", "--firmware", "09.00.00"},
                        "Wi-Fi extender setup supported: no", "[4] ( Extender setup (not supported) )",
                        "tap Extender setup", "the gateway does not support the extender setup", "extender-setup",
                        "== Meshel Wi-Fi extenders =="},
        UnsupportedCase{"BoosterOnTheZenith", {"--model", "1", "--firmware", "10.01.14"},
                        "Booster setup supported: no", "[5] ( Booster (not supported) )", "tap Booster",
                        "the gateway does not support the booster setup", "booster", "== Skyrel booster =="}),
    [](const ::testing::TestParamInfo<UnsupportedCase>& info) { return std::string(info.param.name); });

// Credentials given after the start (another model) change the answers: the tap reads the answer of now, and the
// home screen is drawn again with it.
TEST(HostHomeScreenTest, TheSupportAnswerIsReadAtTheTap) {
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
    const auto defaults =
        std::filesystem::temp_directory_path() / ("kestrune-host-home-" + std::to_string(::getpid()) + ".json");
    platform::UserDefaults::setStandardFilePath(defaults.string());
    std::ostringstream out;
    std::string error;
    const auto options = kestrune::host::parseOptions({"--model", "3"}, &error);
    ASSERT_TRUE(options) << error;
    auto client = std::make_shared<kestrune::KSClient>();
    {
        kestrune::host::HostApp app(*options, out, client);
        ASSERT_TRUE(app.start(&error)) << error;
        app.showHomeScreen();
        kestrune::host::HostConsole console(out, &env);
        app.addCommands(console);
        ASSERT_TRUE(console.execute("screen"));
        EXPECT_NE(out.str().find("( Device list (not supported) )"), std::string::npos) << out.str();

        const auto login = gatewaysim::loadScenario("typical-home").credentials;
        client->updateGatewayCredentialsWithUserName(login.username, login.password, 1, "10.01.14");
        out.str("");
        ASSERT_TRUE(console.execute("tap Device list"));
        env.fastForwardBy(3);
        ASSERT_TRUE(console.execute("back"));
        env.fastForwardBy(2);
        ASSERT_TRUE(console.execute("screen"));
        const std::string said = out.str();
        EXPECT_EQ(said.find("refused"), std::string::npos) << said;
        EXPECT_NE(said.find("== My devices =="), std::string::npos) << said;
        const auto home = said.rfind("== Kestrune host ==");
        ASSERT_NE(home, std::string::npos) << said;
        EXPECT_NE(said.find("Device list supported: yes", home), std::string::npos) << said.substr(home);
        EXPECT_NE(said.find("[3] ( Device list )", home), std::string::npos) << said.substr(home);
    }
    platform::UserDefaults::setStandardFilePath("");
    std::filesystem::remove(defaults);
}

}  // namespace
