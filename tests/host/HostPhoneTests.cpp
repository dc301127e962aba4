// The simulated phone the terminal host plays: where it is (on the home Wi-Fi at which address, or not on it)
// follows --phone-network when given, else the scenario's phone, with the simulated gateway inside the host and
// with a gateway given by --gateway alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HostApp.h"
#include "client/KSClient.h"
#include "gatewaysim/Scenario.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"
#include "support/HostScript.h"

namespace {

struct PhoneCase {
    const char* name;
    const char* scenarioWifiAddress;  // the scenario file's "phone"."wifiAddress"
    bool ownGateway;                  // --gateway (and --scenario naming the file), else the simulated gateway inside
    std::vector<std::string> extraArguments;
    bool onWiFi;
    const char* wifiAddress;  // when on the Wi-Fi
    const char* shown;
};

void PrintTo(const PhoneCase& c, std::ostream* out) { *out << c.name; }

class HostPhoneTest : public ::testing::TestWithParam<PhoneCase> {
protected:
    HostPhoneTest() {
        const auto stem = std::filesystem::temp_directory_path() / ("kestrune-host-phone-" + std::to_string(::getpid()));
        scenarioFile_ = stem.string() + ".json";
        defaultsFile_ = stem.string() + "-defaults.json";
        platform::UserDefaults::setStandardFilePath(defaultsFile_);
    }
    ~HostPhoneTest() override {
        platform::UserDefaults::setStandardFilePath("");
        std::filesystem::remove(scenarioFile_);
        std::filesystem::remove(defaultsFile_);
    }

    // The typical home whose phone has `wifiAddress` ("" : not on the home Wi-Fi).
    std::string writeScenario(const std::string& wifiAddress) {
        std::ifstream in(gatewaysim::scenarioPath("typical-home"));
        auto document = nlohmann::json::parse(in);
        document["phone"]["wifiAddress"] = wifiAddress;
        std::ofstream(scenarioFile_) << document.dump(2);
        return scenarioFile_;
    }

    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;

private:
    std::string scenarioFile_;
    std::string defaultsFile_;
};

TEST_P(HostPhoneTest, ThePhoneIsWhereTheUserOrTheScenarioSays) {
    const auto& c = GetParam();
    std::vector<std::string> arguments{"--scenario", writeScenario(c.scenarioWifiAddress)};
    // The host makes no call before a flow starts: a port nobody listens on does for a gateway of its own.
    if (c.ownGateway) arguments.insert(arguments.end(), {"--gateway", "127.0.0.1:9"});
    arguments.insert(arguments.end(), c.extraArguments.begin(), c.extraArguments.end());
    std::string error;
    auto options = kestrune::host::parseOptions(arguments, &error);
    ASSERT_TRUE(options) << error;
    std::ostringstream out;
    kestrune::host::HostApp app(*options, out, std::make_shared<kestrune::KSClient>());
    ASSERT_TRUE(app.start(&error)) << error;

    const auto state = platform::SimulatedNetwork::state();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->path, c.onWiFi ? platform::NetworkPath::WiFi : platform::NetworkPath::Cellular);
    if (c.onWiFi) {
        EXPECT_EQ(state->wifiAddress, c.wifiAddress);
    }
    EXPECT_EQ(state->reachableHosts.count("127.0.0.1"), 1u) << "the gateway's host stays reachable";
    EXPECT_NE(out.str().find(c.shown), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Phones, HostPhoneTest,
    ::testing::Values(
        // An empty address means the scenario's phone is not on the home Wi-Fi.
        PhoneCase{"NoAddressInsideIsOffTheWiFi", "", false, {}, false, "", "Simulated phone on the cellular network"},
        PhoneCase{"NoAddressOwnGatewayIsOffTheWiFi", "", true, {}, false, "", "Simulated phone on the cellular network"},
        // On the Wi-Fi the phone keeps the scenario's own address.
        PhoneCase{"AddressInside", "192.168.1.50", false, {}, true, "192.168.1.50",
                  "Simulated phone on the home Wi-Fi at 192.168.1.50"},
        PhoneCase{"AddressOwnGatewayAskedOnTheWiFi", "192.168.1.50", true, {"--phone-network", "wifi"}, true,
                  "192.168.1.50", "Simulated phone on the home Wi-Fi at 192.168.1.50"},
        // What the user asks wins over where the scenario's phone is.
        PhoneCase{"AddressInsideAskedOnCellular", "192.168.1.50", false, {"--phone-network", "cellular"}, false, "",
                  "Simulated phone on the cellular network"},
        PhoneCase{"NoAddressOwnGatewayAskedOnTheWiFi", "", true, {"--phone-network", "wifi"}, true, "192.168.1.34",
                  "Simulated phone on the home Wi-Fi at 192.168.1.34"}),
    [](const ::testing::TestParamInfo<PhoneCase>& info) { return std::string(info.param.name); });

// With --gateway alone there is no scenario phone to play: the first line says the phone is the machine itself,
// and the host leaves the network as it is.
TEST(HostPhoneAloneTest, WithTheGatewayAloneThePhoneIsTheMachine) {
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    platform::SimulatedNetwork::cellularOnly({"192.168.1.1"});
    std::string error;
    auto options = kestrune::host::parseOptions({"--gateway", "127.0.0.1:9"}, &error);
    ASSERT_TRUE(options) << error;
    std::ostringstream out;
    kestrune::host::HostApp app(*options, out, std::make_shared<kestrune::KSClient>());
    ASSERT_TRUE(app.start(&error)) << error;
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "The phone is this machine, on its own network");
    const auto state = platform::SimulatedNetwork::state();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->path, platform::NetworkPath::Cellular) << "the host changed the network";
}

// Where the first lines put the phone, the gateway knows it: in the empty home the phone on the home Wi-Fi is the
// home's one device, and the Wi-Fi test finds it there.
TEST(HostPhoneEmptyHomeTest, TheWiFiTestFindsThePhoneWhereTheFirstLinesSay) {
    const std::string transcript =
        kestrune::testing::runHostScript({"--scenario", "empty-home"}, "tap Wi-Fi test\nwait 5\nquit\n");
    std::size_t at = 0;
    for (const char* said : {"Simulated phone on the home Wi-Fi at 192.168.1.34", "> wait 5",
                             "[analytics] state Internet/Harbex/WLANTest/ConnectionExcellent", "Harbex",
                             "My phone | Your smartphone"}) {
        at = transcript.find(said, at);
        ASSERT_NE(at, std::string::npos) << said << "\n" << transcript;
    }
    EXPECT_EQ(transcript.find("not connected to the Wi-Fi"), std::string::npos) << transcript;
}

}  // namespace
