// The Wi-Fi test walked through the terminal host in script mode: with the simulated gateway inside the host,
// and against a gateway started on its own port that the host reaches with --gateway.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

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

// The Wi-Fi test ended by the back swipe and by the host's cancel, after a result and while the test still runs
// (before its 3 s answer): the host hears the end once and shows its home screen again. Against a gateway on
// its own port, its request log also shows that no lookup of the test came after the end.
struct HostEndingCase {
    const char* name;
    int secondsBeforeEnd;  // from the tap on "Wi-Fi test"; the result lands at 3 s
    const char* ending;    // the host command that ends the test
    bool ownGateway;
};

void PrintTo(const HostEndingCase& c, std::ostream* out) { *out << c.name; }

const HostEndingCase kHostEndingCases[] = {
    {"SwipeBackAfterResult", 4, "swipe back", false},
    {"HostCancelAfterResult", 4, "cancel", false},
    {"SwipeBackWhileTesting", 1, "swipe back", false},
    {"HostCancelWhileTesting", 1, "cancel", false},
    {"HostCancelAfterResultOnOwnGateway", 4, "cancel", true},
    {"SwipeBackWhileTestingOnOwnGateway", 1, "swipe back", true},
};

class WifiTestHostEndingTest : public ::testing::TestWithParam<HostEndingCase> {};

TEST_P(WifiTestHostEndingTest, EndsOnceAndTheHostIsHomeAgain) {
    const auto& c = GetParam();
    const std::string script = "tap Wi-Fi test\nwait " + std::to_string(c.secondsBeforeEnd) + "\n" + c.ending +
                               "\nwait 10\nquit\n";
    const std::vector<std::string> model{"--model", "1", "--firmware", "R4.2.1"};
    gatewaysim::GatewaySimulator gateway;
    std::string transcript;
    if (c.ownGateway) {
        gateway.start("typical-home");
        std::vector<std::string> arguments{"--gateway", "127.0.0.1:" + std::to_string(gateway.port()), "--scenario",
                                           "typical-home"};
        arguments.insert(arguments.end(), model.begin(), model.end());
        transcript = kestrune::testing::runHostScript(arguments, script);
        gateway.stop();
    } else {
        transcript = kestrune::testing::runHostScript(model, script);
    }

    const bool afterResult = c.secondsBeforeEnd >= 3;
    expectInOrder(transcript, {"== Wi-Fi test ==",
                               afterResult ? "Your connection is excellent." : "Testing your Wi-Fi connection...",
                               std::string("> ") + c.ending, "[host] Wi-Fi test ended", "== Kestrune host =="});
    std::size_t ended = 0;
    for (auto at = transcript.find("[host] Wi-Fi test ended"); at != std::string::npos;
         at = transcript.find("[host] Wi-Fi test ended", at + 1))
        ++ended;
    EXPECT_EQ(ended, 1u) << transcript;
    if (!afterResult) {
        EXPECT_EQ(transcript.find("WLANTest/Connection"), std::string::npos) << "a result after the end\n"
                                                                            << transcript;
    }
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;

    if (c.ownGateway) {
        EXPECT_EQ(transcript.find("Simulated gateway"), std::string::npos) << "the host started no gateway of its own";
        // The script's mock clock starts at 0 and moves only with its waits: the end comes at secondsBeforeEnd.
        std::size_t lookups = 0;
        for (const auto& request : gateway.requestLog()) {
            if (request.callName != "Devices.Device.HGW:topology") continue;
            ++lookups;
            EXPECT_LT(request.time, c.secondsBeforeEnd) << "a lookup of the test reached the gateway after the end";
        }
        EXPECT_EQ(lookups, 1u) << "the test asked the gateway once";
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, WifiTestHostEndingTest, ::testing::ValuesIn(kHostEndingCases),
                         [](const ::testing::TestParamInfo<HostEndingCase>& info) { return std::string(info.param.name); });

}  // namespace
