#include <gtest/gtest.h>

#include <filesystem>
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

// List to details to rename and back, through the terminal host in script mode.
TEST(RenameHostTest, ScriptWalksListDetailsRenameAndBack) {
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network;
    platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
    const auto defaults =
        std::filesystem::temp_directory_path() / ("kestrune-details-host-" + std::to_string(::getpid()) + ".json");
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
        // "tap 1" is the details' own Back item.
        std::istringstream in("tap Device list\nwait 2\ntap Tablet\nwait 1\ntap Name\nwait 1\nclear\ntype Tablet-2\n"
                              "tap Done\nwait 4\ntap 1\nwait 6\ntap Back\nwait 1\nquit\n");
        EXPECT_EQ(console.runScript(in), 0);
    }
    platform::UserDefaults::setStandardFilePath("");
    std::filesystem::remove(defaults);
    const std::string transcript = out.str();
    for (const char* expected : {"== Tablet ==", "-- Configuration --", "Name | Tablet", "== Name ==",
                                 "Renaming...", "== Tablet-2 ==", "Name | Tablet-2",
                                 "[analytics] state Internet/Harbex/DeviceList/DeviceDetails",
                                 "[analytics] action Internet/Harbex/DeviceList/DeviceDetails/ChangeName"})
        EXPECT_NE(transcript.find(expected), std::string::npos) << expected << "\n" << transcript;
    // Back on the list, which shows the new name, then back on the host's home screen.
    const auto lastDetails = transcript.rfind("== Tablet-2 ==");
    const auto listAgain = transcript.find("== My devices ==", lastDetails);
    ASSERT_NE(listAgain, std::string::npos) << transcript;
    EXPECT_NE(transcript.find("Tablet-2", listAgain), std::string::npos);
    EXPECT_GT(transcript.rfind("== Kestrune host =="), listAgain);
    EXPECT_EQ(transcript.find("refused"), std::string::npos) << transcript;
}

}  // namespace
