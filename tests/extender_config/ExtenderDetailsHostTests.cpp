// The extender details walked through the terminal host in script mode, against a gateway started on its own
// port: rename, the new name on the landing, unpair confirmed, and back home.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

// On the firmware R4.2.1 the home screen's button refuses the extender setup (not supported there): the walks
// start it with the host's launch call, which is made whatever the support answer.
/// Runs the host's script against `gateway`, a typical home the test started on its own port.
std::string runOnOwnGateway(const gatewaysim::GatewaySimulator& gateway, const std::string& script) {
    return kestrune::testing::runHostScript({"--gateway", "127.0.0.1:" + std::to_string(gateway.port()), "--scenario",
                                             "typical-home", "--model", "1", "--firmware", "R4.2.1"},
                                            script);
}

TEST(ExtenderDetailsHostTest, RenameAndUnpairThroughTheHost) {
    gatewaysim::GatewaySimulator gateway;
    gateway.start("typical-home");
    const std::string transcript = runOnOwnGateway(gateway,
        "launch extender-setup\nwait 2\ntap Meshel office\nwait 1\ntap Name\nwait 1\nclear\ntype Attic\ntap Done\nwait 3\n"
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

// The brightness slider moved three times within the wait through the host's `slider` command (the slider is
// addressed by its element number; its title is an element of its own): one change reaches the gateway, with
// the last position rounded to its step, and the details opened again start from it.
TEST(ExtenderDetailsHostTest, BrightnessSliderSendsTheLastPositionOnce) {
    gatewaysim::GatewaySimulator gateway;
    gateway.start("typical-home");
    const std::string transcript = runOnOwnGateway(gateway,
        "launch extender-setup\nwait 2\ntap Meshel office\nwait 1\nslider 4 43\nwait 0.3\nslider 4 57\nwait 0.3\n"
        "slider 4 61\nwait 3\ntap Back\nwait 1\ntap Meshel office\nwait 1\ntap Back\nwait 1\ntap Back\nwait 1\nquit\n");
    std::vector<int> sent;
    for (const auto& r : gateway.requestLog()) {
        if (r.callName.find("/SSW/LED/Status:set") == std::string::npos) continue;
        EXPECT_EQ(r.callName, "Devices/Device/3C:58:5D:10:20:02/SSW/LED/Status:set");
        const auto& parameters = r.json.is_object() ? r.json.value("parameters", nlohmann::json()) : nlohmann::json();
        sent.push_back(parameters.is_object() ? parameters.value("Brightness", -1) : -1);
    }
    gateway.stop();
    EXPECT_EQ(sent, (std::vector<int>{60})) << transcript;
    expectInOrder(transcript, {"> tap Meshel office", "[3] Light brightness   [4] slider: 100.00", "> slider 4 43",
                               "[4] slider: 43.00", "> slider 4 57", "[4] slider: 57.00", "> slider 4 61",
                               "[4] slider: 61.00", "> wait 3",
                               "[analytics] action Internet/Harbex/MeshelDeviceList/DeviceInformation/ChangeBrightness",
                               "> tap Back", "== Meshel Wi-Fi extenders ==", "> tap Meshel office",
                               "[3] Light brightness   [4] slider: 60.00", "> tap Back", "== Meshel Wi-Fi extenders ==",
                               "> tap Back", "== Kestrune host =="});
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

// A move made just before Back or the host's cancel is still sent, once.
TEST(ExtenderDetailsHostTest, BrightnessMovedJustBeforeLeavingIsSent) {
    const struct {
        const char* name;
        const char* leave;
        const char* after;  // what the transcript shows next, in order
        std::vector<int> sent;
    } cases[] = {
        {"Back", "tap Back\nwait 6\ntap Meshel office\nwait 1\n", "[3] Light brightness   [4] slider: 30.00", {30}},
        {"HostCancel", "cancel\nwait 1\n", "extender setup ended", {30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gatewaysim::GatewaySimulator gateway;
        gateway.start("typical-home");
        const std::string transcript = runOnOwnGateway(
            gateway, std::string("launch extender-setup\nwait 2\ntap Meshel office\nwait 1\nslider 4 30\nwait 0.3\n") +
                         c.leave + "wait 3\nquit\n");
        std::vector<int> sent;
        for (const auto& r : gateway.requestLog()) {
            if (r.callName.find("/SSW/LED/Status:set") == std::string::npos) continue;
            const auto& parameters = r.json.is_object() ? r.json.value("parameters", nlohmann::json()) : nlohmann::json();
            sent.push_back(parameters.is_object() ? parameters.value("Brightness", -1) : -1);
        }
        gateway.stop();
        EXPECT_EQ(sent, c.sent) << transcript;
        expectInOrder(transcript, {"> slider 4 30", "[4] slider: 30.00", "> wait 0.3", c.after});
    }
}

// A back swipe started and abandoned on the extender details (from the extender setup) and on the device list's
// details of an extender and of the booster: the details poll again, every 5 s from the moment they are back.
TEST(ExtenderDetailsHostTest, DetailsPollAgainAfterAnAbandonedSwipe) {
    const struct {
        const char* name;
        const char* open;
        double openedAt;  // mock time of the swipe, from the waits of `open`
        const char* shown;    // on the screen drawn after the swipe
    } cases[] = {
        {"ExtenderSetup", "launch extender-setup\nwait 2\ntap Meshel office\nwait 1\n", 3.0, "== Meshel =="},
        {"DeviceListExtender", "tap Device list\nwait 3\ntap Meshel office\nwait 1\n", 4.0, "== Meshel office =="},
        {"DeviceListBooster", "tap Device list\nwait 3\ntap Skyrel\nwait 1\n", 4.0, "== Skyrel =="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gatewaysim::GatewaySimulator gateway;
        gateway.start("typical-home");
        const std::string transcript =
            runOnOwnGateway(gateway, std::string(c.open) + "swipe cancel\nwait 1\nscreen\nwait 12\ntap Back\nwait 1\nquit\n");
        std::vector<double> polls;
        for (const auto& r : gateway.requestLog())
            if (r.callName == "Devices.Device.HGW:topology" && r.time > c.openedAt) polls.push_back(r.time);
        gateway.stop();
        EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
        // Two polls in the 13 s the details are back (at about 5 and 10 s), none before 5 s.
        ASSERT_GE(polls.size(), 2u) << transcript;
        EXPECT_GT(polls[0], c.openedAt + 5.0);
        EXPECT_LT(polls[1], c.openedAt + 13.0);
        expectInOrder(transcript, {"> swipe cancel", "> screen", c.shown, "> tap Back"});
    }
}

}  // namespace
