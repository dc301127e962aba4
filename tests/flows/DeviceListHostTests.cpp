#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "HostApp.h"
#include "client/KSClient.h"
#include "HostConsole.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"

using namespace kestrune::host;

namespace {

// The device list walked through the terminal host in script mode: list, grouping, search, back.
TEST(DeviceListHostTest, ScriptWalksTheListGroupingAndSearch) {
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
    const auto defaults =
        std::filesystem::temp_directory_path() / ("kestrune-devicelist-host-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(defaults);
    platform::UserDefaults::setStandardFilePath(defaults.string());
    std::string error;
    auto options = parseOptions({"--model", "1", "--firmware", "R4.2.1"}, &error);
    ASSERT_TRUE(options) << error;
    std::ostringstream out;
    {
        HostApp app(*options, out, std::make_shared<kestrune::KSClient>());
        ASSERT_TRUE(app.start(&error)) << error;
        app.showHomeScreen();
        HostConsole console(out, &env);
        std::istringstream in("tap Device list\nwait 2\nsearch speaker\nwait 1\ncancel search\nwait 1\n"
                              "tap Grouping\nwait 1\ntap By network device\ntap Done\nwait 1\ntap Back\nwait 1\nquit\n");
        EXPECT_EQ(console.runScript(in), 0);
    }
    platform::UserDefaults::setStandardFilePath("");
    std::filesystem::remove(defaults);
    const std::string transcript = out.str();
    for (const char* expected : {"== My devices ==", "-- Connected by Wi-Fi --", "Kitchen speaker", "Bedroom speaker",
                                 "-- Connected to Harbex --", "[analytics] state Internet/Harbex/DeviceList",
                                 "[analytics] action Internet/Harbex/DeviceList/ChangeGrouping/Done"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    // The walk ends back on the host's home screen.
    EXPECT_NE(transcript.rfind("== Kestrune host =="), std::string::npos);
    EXPECT_GT(transcript.rfind("== Kestrune host =="), transcript.rfind("== My devices =="));
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
