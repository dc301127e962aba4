// The terminal host in script mode against the gateway-sim program started in a process of its own, as a person
// starts it by hand: the gateway answers on real time, and the host's mock clock must not outrun an exchange
// in flight (a long poll the gateway holds, a call it never answers).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gatewaysim/Scenario.h"
#include "support/HostScript.h"

namespace {

using kestrune::testing::GatewaySimProcess;

// The road to the interactive pairing: extend the Wi-Fi over Wi-Fi, WPS switched on, the test rates the phone's
// place, the extender's light blinks white.
const char* const kToPairing =
    "tap Extender setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
    "tap By Wi-Fi\nwait 3\ntap Switch on WPS\nwait 13\ntap Skip\nwait 2\ntap Skip\nwait 2\ntap Next\nwait 1\n"
    "tap Start the test\nwait 2\ntap Next\nwait 1\ntap The light blinks white\nwait 3\ntap Start pairing\n";

// The typical home with a quicker pairing than its own: the gateway is ready 1 s after the pairing screen
// subscribed and pairs 4 s after, and a read of the event channel waits 3 s for news. The wait for the pairing
// is a long poll the gateway holds for 3 real seconds, longer than the host waits for any answer before it
// takes the exchange as left unanswered.
class OutsideGatewayTest : public ::testing::Test {
protected:
    ~OutsideGatewayTest() override { std::filesystem::remove(scenarioFile_); }

    std::string writeScenario(const nlohmann::json& faults) {
        std::ifstream in(gatewaysim::scenarioPath("typical-home"));
        auto document = nlohmann::json::parse(in);
        auto& events = document["events"];
        events["longPollSeconds"] = 3;
        events["pairingTimeline"][0]["after"] = 1;
        events["pairingTimeline"][1]["after"] = 4;
        if (!faults.empty()) document["faults"] = faults;
        scenarioFile_ = (std::filesystem::temp_directory_path() /
                         ("kestrune-outside-gateway-" + std::to_string(::getpid()) + ".json"))
                            .string();
        std::ofstream(scenarioFile_) << document.dump(2);
        return scenarioFile_;
    }

    std::string run(const std::string& scenario, const std::string& script) {
        GatewaySimProcess gateway(scenario);
        EXPECT_TRUE(gateway.running()) << gateway.failure();
        if (!gateway.running()) return {};
        return kestrune::testing::runHostScript(
            {"--gateway", gateway.address(), "--scenario", scenario, "--model", "1", "--firmware", "10.01.14"},
            script);
    }

    static void expectInOrder(const std::string& transcript, const std::vector<const char*>& shown) {
        std::size_t at = 0;
        for (const char* text : shown) {
            const auto found = transcript.find(text, at);
            ASSERT_NE(found, std::string::npos) << text << "\n" << transcript;
            at = found;
        }
    }

private:
    std::string scenarioFile_;
};

// The gateway holds each read of the pairing events for real seconds; the host waits for them on its mock clock
// without letting the clock run past them, so the pairing goes through and installation complete follows.
TEST_F(OutsideGatewayTest, InteractivePairingEndsOnInstallationComplete) {
    const std::string transcript =
        run(writeScenario({}), std::string(kToPairing) + "wait 30\ntap Next\nwait 1\ntap Done\nwait 3\ntap Back\nwait 1\nquit\n");
    expectInOrder(transcript, {"Gateway 127.0.0.1:PORT", "== Pairing ==", "Your Meshel is paired with your Harbex.",
                               "> tap Next", "== Installed ==",
                               "Meshel hallway", "> tap Done", "== Meshel Wi-Fi extenders ==", "== Kestrune host =="});
    EXPECT_NE(transcript.find("[analytics] state Internet/Harbex/MeshelInstallation/Pairing/PairingSuccessful"),
              std::string::npos)
        << transcript;
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("error:"), std::string::npos) << transcript;
}

// A gateway that takes the event channel's calls and never answers them: the pairing ends on its error after the
// channel's real time-out (15 s), not sooner, and the host goes on with the script.
TEST_F(OutsideGatewayTest, AHangingGatewayEndsOnTheErrorAfterTheRealTimeOut) {
    const auto scenario = writeScenario(nlohmann::json::array({{{"kind", "Hang"}, {"match", "eventmanager:get_events"}}}));
    const auto realStart = std::chrono::steady_clock::now();
    const std::string transcript = run(scenario, std::string(kToPairing) + "wait 30\ntap OK\nwait 1\nquit\n");
    const auto realElapsed = std::chrono::steady_clock::now() - realStart;
    expectInOrder(transcript, {"== Pairing ==", "Pairing your Meshel...", "> wait 30",
                               "[analytics] state Internet/Harbex/MeshelInstallation/Pairing/PairingFailedHarbex",
                               "The gateway did not answer.", "> tap OK", "== Pairing ==", "> quit"});
    EXPECT_GE(realElapsed, std::chrono::seconds(15)) << "the call was given up before its real time-out";
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("error:"), std::string::npos) << transcript;
}

}  // namespace
