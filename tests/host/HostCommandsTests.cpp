// The terminal host's console commands reach what the screen shows: "back" presses whatever Back the screen
// shows, "slider TEXT VALUE" finds a slider by its row's label, and a command given while touches reach nothing
// says so.
#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "gatewaysim/GatewaySimulator.h"
#include "support/HostScript.h"

namespace {

void expectInOrder(const std::string& transcript, const std::vector<const char*>& shown) {
    std::size_t at = 0;
    for (const char* text : shown) {
        const auto found = transcript.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << transcript;
        at = found;
    }
}

struct BackCase {
    const char* name;
    const char* script;
    std::vector<const char*> shown;
};

void PrintTo(const BackCase& c, std::ostream* out) { *out << c.name; }

class HostBackTest : public ::testing::TestWithParam<BackCase> {};

// Flow screens put their own Back item in the bar (with or without an identifier) instead of the navigation's
// back button; "back" presses it as a finger would.
TEST_P(HostBackTest, BackPressesTheBackTheScreenShows) {
    const auto& c = GetParam();
    const std::string transcript =
        kestrune::testing::runHostScript({"--model", "1", "--firmware", "10.01.14"}, c.script);
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    expectInOrder(transcript, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HostBackTest,
    ::testing::Values(
        BackCase{"DeviceList", "tap Device list\nwait 2\nback\nwait 1\nquit\n",
                 {"== My devices ==", "> back", "[host] device list ended", "== Kestrune host =="}},
        BackCase{"ExtenderDetailsThenTheList",
                 "tap Extender setup\nwait 2\ntap Meshel living room\nwait 2\nback\nwait 1\nback\nwait 1\nquit\n",
                 {"== Meshel ==", "> back", "== Meshel Wi-Fi extenders ==", "> back", "[host] extender setup ended"}},
        // The connection test's Back item has a title and no identifier.
        BackCase{"ConnectionTest",
                 "tap Extender setup\nwait 2\ntap Add a Meshel\nwait 1\ntap Next\nwait 1\ntap Extend my Wi-Fi\nwait 1\n"
                 "tap By Wi-Fi\nwait 3\ntap Switch on WPS\nwait 13\ntap Skip\nwait 2\ntap Skip\nwait 2\ntap Next\n"
                 "wait 1\nback\nwait 1\nquit\n",
                 {"== Connection test ==", "> back", "== Placement =="}}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

// The extender details' brightness slider is named by its row ("Light brightness"), not by its identifier; the
// value moved there reaches the gateway.
TEST(HostCommandsTest, ASliderIsFoundByItsRowsLabel) {
    auto sets = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    const std::string transcript = kestrune::testing::runHostScriptAgainstOwnGateway(
        "typical-home", {"--model", "1", "--firmware", "10.01.14"},
        "tap Extender setup\nwait 2\ntap Meshel living room\nwait 2\nslider Light brightness 50\nwait 3\nquit\n",
        [sets, mutex](gatewaysim::GatewaySimulator& sim) {
            sim.setRequestObserver([sets, mutex](const gatewaysim::LoggedRequest& request) {
                if (request.path.find("SSW/LED/Status:set") == std::string::npos) return;
                std::lock_guard lock(*mutex);
                sets->push_back(request.body);
            });
        });
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
    expectInOrder(transcript, {"Light brightness   [4] slider: 60.00", "> slider Light brightness 50",
                               "Light brightness   [4] slider: 50.00"});
    std::lock_guard lock(*mutex);
    ASSERT_EQ(sets->size(), 1u) << transcript;
    EXPECT_NE(sets->front().find("\"Brightness\":50"), std::string::npos) << sets->front();
}

// While a screen change runs, touches reach nothing: every command that touches says so, whether or not what it
// names is on the screen, instead of the last lookup's "not found".
TEST(HostCommandsTest, ACommandWhileTouchesAreIgnoredSaysSo) {
    const std::string transcript = kestrune::testing::runHostScript(
        {"--model", "1", "--firmware", "10.01.14"},
        "tap Extender setup\nwait 2\ntap Meshel living room\n"
        "tap Meshel office\ntap Nothing like this\nback\nslider Light brightness 50\nswitch Status light\n"
        "wait 2\nslider Light brightness 50\nquit\n");
    const auto pushed = transcript.find("> tap Meshel living room");
    const auto settled = transcript.find("> wait 2", pushed);
    ASSERT_NE(settled, std::string::npos) << transcript;
    const std::string during = transcript.substr(pushed, settled - pushed);
    std::size_t refusals = 0;
    for (auto at = during.find("refused: touches are ignored"); at != std::string::npos;
         at = during.find("refused: touches are ignored", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 5u) << during;
    EXPECT_EQ(during.find("refused: no"), std::string::npos) << during;
    // Once the push is over, the same slider command goes through.
    EXPECT_EQ(transcript.find("refused", settled), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("slider: 50.00", settled), std::string::npos) << transcript;
}

}  // namespace
