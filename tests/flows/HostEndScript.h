#pragma once
// Runs a terminal host script (as `kestrune-host --script -` does, on mock time) against a simulated gateway of
// the test's own, and tells which calls reached that gateway after the host printed that a flow ended.
//
//   auto run = hostend::runUntilTheEnd("typical-home", {"--model", "1", "--firmware", "R4.2.1"},
//                                      "tap Wi-Fi test\ncancel\nwait 15\nquit\n", "[host] Wi-Fi test ended");
//   EXPECT_EQ(run.ends, 1);
//   EXPECT_TRUE(run.callsAfterTheEnd.empty());
//
// How: the host's output goes through a buffer that notes the gateway's request count when the end line is
// written. Mock time moves only while nothing is in flight, so every call sent before that line has been logged
// by then; whatever the log holds beyond that count was sent after the host was told.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "HostApp.h"
#include "HostConsole.h"
#include "client/KSClient.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"

namespace hostend {

struct EndRun {
    std::string transcript;
    int ends = 0;
    std::vector<std::string> callsAfterTheEnd;
};

/// The host's output, which notes the gateway's request count when `marker` is written.
class MarkingBuffer : public std::stringbuf {
public:
    MarkingBuffer(std::string marker, const gatewaysim::GatewaySimulator& sim) : marker_(std::move(marker)), sim_(sim) {}
    int ends() const { return ends_; }
    std::size_t requestsAtTheFirstEnd() const { return requestsAtEnd_; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (std::string_view(s, static_cast<std::size_t>(n)).find(marker_) != std::string_view::npos) {
            if (ends_++ == 0) requestsAtEnd_ = sim_.requestCount();
        }
        return std::stringbuf::xsputn(s, n);
    }

private:
    const std::string marker_;
    const gatewaysim::GatewaySimulator& sim_;
    int ends_ = 0;
    std::size_t requestsAtEnd_ = 0;
};

inline EndRun runUntilTheEnd(const std::string& scenario, std::vector<std::string> arguments, const std::string& script,
                             const std::string& endLine,
                             const std::function<void(gatewaysim::GatewaySimulator&)>& prepare = nullptr) {
    platform::TaskEnvironment env;
    gatewaysim::GatewaySimulator sim;
    sim.start(scenario);
    if (prepare) prepare(sim);
    arguments.insert(arguments.end(), {"--gateway", sim.host() + ":" + std::to_string(sim.port()), "--user",
                                       sim.credentials().username, "--password", sim.credentials().password});
    platform::ScopedSimulatedNetwork network;
    platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
    const auto defaults =
        std::filesystem::temp_directory_path() / ("kestrune-host-end-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(defaults);
    platform::UserDefaults::setStandardFilePath(defaults.string());
    MarkingBuffer buffer(endLine, sim);
    std::ostream out(&buffer);
    EndRun run;
    {
        std::string error;
        auto options = kestrune::host::parseOptions(arguments, &error);
        EXPECT_TRUE(options) << error;
        if (options) {
            kestrune::host::HostApp app(*options, out, std::make_shared<kestrune::KSClient>());
            EXPECT_TRUE(app.start(&error)) << error;
            app.showHomeScreen();
            kestrune::host::HostConsole console(out, &env);
            app.addCommands(console);
            std::istringstream in(script);
            EXPECT_EQ(console.runScript(in), 0);
        }
    }
    platform::UserDefaults::setStandardFilePath("");
    std::filesystem::remove(defaults);
    run.transcript = buffer.str();
    run.ends = buffer.ends();
    if (run.ends > 0) {
        const auto log = sim.requestLog();
        for (std::size_t i = buffer.requestsAtTheFirstEnd(); i < log.size(); ++i)
            run.callsAfterTheEnd.push_back(log[i].callName);
    }
    sim.stop();
    return run;
}

}  // namespace hostend
