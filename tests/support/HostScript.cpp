#include "support/HostScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "HostApp.h"
#include "HostConsole.h"
#include "client/KSClient.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"

namespace kestrune::testing {

namespace {

std::string runScript(platform::TaskEnvironment& env, const std::vector<std::string>& arguments,
                      const std::string& script);

}  // namespace

std::string runHostScript(const std::vector<std::string>& arguments, const std::string& script) {
    platform::TaskEnvironment env;
    return runScript(env, arguments, script);
}

std::string runHostScriptAgainstOwnGateway(const std::string& scenario, std::vector<std::string> arguments,
                                           const std::string& script,
                                           const std::function<void(gatewaysim::GatewaySimulator&)>& prepare) {
    platform::TaskEnvironment env;
    gatewaysim::GatewaySimulator sim;
    sim.start(scenario);
    if (prepare) prepare(sim);
    arguments.insert(arguments.end(), {"--gateway", sim.host() + ":" + std::to_string(sim.port()), "--user",
                                       sim.credentials().username, "--password", sim.credentials().password});
    std::string transcript = runScript(env, arguments, script);
    sim.stop();
    return transcript;
}

namespace {

std::string runScript(platform::TaskEnvironment& env, const std::vector<std::string>& arguments,
                      const std::string& script) {
    platform::ScopedSimulatedNetwork network;
    platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
    const auto defaults =
        std::filesystem::temp_directory_path() / ("kestrune-host-script-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(defaults);
    platform::UserDefaults::setStandardFilePath(defaults.string());
    std::string error;
    std::ostringstream out;
    auto options = host::parseOptions(arguments, &error);
    EXPECT_TRUE(options) << error;
    if (options) {
        host::HostApp app(*options, out, std::make_shared<KSClient>());
        EXPECT_TRUE(app.start(&error)) << error;
        app.showHomeScreen();
        host::HostConsole console(out, &env);
        app.addCommands(console);
        std::istringstream in(script);
        EXPECT_EQ(console.runScript(in), 0);
    }
    platform::UserDefaults::setStandardFilePath("");
    std::filesystem::remove(defaults);
    return std::regex_replace(out.str(), std::regex("127\\.0\\.0\\.1:[0-9]+"), "127.0.0.1:PORT");
}

}  // namespace

}  // namespace kestrune::testing
