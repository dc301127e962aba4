#pragma once
// Runs the terminal host in script mode inside a test, as `kestrune-host --script -` does: on the mock clock,
// against the simulated gateway it starts, with a fresh client, the simulated phone on the home Wi-Fi and user
// defaults in a temporary file. Answers the transcript, the gateway's port replaced by PORT.
//
// GatewaySimProcess starts the gateway-sim program in a process of its own, as a person does by hand: a gateway
// outside the test's process, on real time, whose exchanges the task environment cannot see held.
//
//   kestrune::testing::GatewaySimProcess gateway(scenarioFile);   // "--port 0": a free port
//   ASSERT_TRUE(gateway.running()) << gateway.failure();
//   runHostScript({"--gateway", gateway.address(), "--scenario", scenarioFile}, script);
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gatewaysim {
class GatewaySimulator;
}

namespace kestrune::host {
class HostApp;
class HostConsole;
}  // namespace kestrune::host

namespace kestrune::testing {

/// Commands of the test's own, added to the console after the host's (a look at the screens at a moment of the
/// script).
using AddTestCommands = std::function<void(host::HostApp&, host::HostConsole&)>;

std::string runHostScript(const std::vector<std::string>& arguments, const std::string& script,
                          const AddTestCommands& addCommands = nullptr);

/// The same against a simulated gateway started on its own port before the host (as `gateway-sim` would be),
/// on `scenario`: the host gets "--gateway 127.0.0.1:<port>" and the scenario's credentials besides
/// `arguments`. `prepare` may change the gateway first (a booster state, a fault).
std::string runHostScriptAgainstOwnGateway(const std::string& scenario, std::vector<std::string> arguments,
                                           const std::string& script,
                                           const std::function<void(gatewaysim::GatewaySimulator&)>& prepare = nullptr);

/// A run against a gateway of the test's own that notes what went to the gateway after the host printed a line
/// (a flow's "ended" line): `ends` counts the line, `callsAfterTheEnd` are the calls begun after its first
/// print (see HostGatewayRun::callsBegunAfter).
struct HostEndRun {
    std::string transcript;
    int ends = 0;
    std::vector<std::string> callsAfterTheEnd;
};
HostEndRun runHostScriptUntilTheEnd(const std::string& scenario, std::vector<std::string> arguments,
                                    const std::string& script, const std::string& endLine,
                                    const std::function<void(gatewaysim::GatewaySimulator&)>& prepare = nullptr);

/// One line the host printed, with the mock time and the gateway's traffic as it was written.
struct HostLine {
    std::string text;
    double time = 0;
    std::size_t requests = 0;     // requests the gateway had logged
    std::uint64_t exchange = 0;   // the newest exchange the process had begun (platform::activity)
};
/// A call that reached the gateway (the simulator's request log, without headers).
struct GatewayCall {
    std::string callName;  // "Devices.Device.HGW:topology"
    std::string body;
    std::uint64_t exchange = 0;  // the exchange of this process that sent it
};
/// A run against a gateway of the test's own, line by line, with every call the gateway received. Mock time moves
/// only while nothing is in flight, so a line's request count holds every call sent before it was printed.
struct HostGatewayRun {
    std::string transcript;
    std::vector<HostLine> lines;
    std::vector<GatewayCall> calls;

    /// The first line at or after `from` that contains `text`; lines.size() when none.
    std::size_t find(const std::string& text, std::size_t from = 0) const;
    /// The lines that contain `text`.
    std::size_t count(const std::string& text) const;
    /// The calls received between the moments two lines were printed.
    std::vector<GatewayCall> callsBetween(std::size_t fromLine, std::size_t toLine) const;
    /// The calls the host began after a line was printed, whenever they arrived: a call already on its way then
    /// (a read its flow's end cancelled, read by the gateway's thread a moment later) is not one of them.
    std::vector<GatewayCall> callsBegunAfter(std::size_t line) const;
};
HostGatewayRun runHostScriptNotingLines(const std::string& scenario, std::vector<std::string> arguments,
                                        const std::string& script,
                                        const std::function<void(gatewaysim::GatewaySimulator&)>& prepare = nullptr);

/// The gateway-sim program, built next to the test executables (<build>/tools/gateway-sim/gateway-sim).
std::string gatewaySimProgram();

class GatewaySimProcess {
public:
    /// Starts the program on `scenario` (a name or a file path) and waits, up to 20 real seconds, for it to say
    /// where it listens.
    explicit GatewaySimProcess(const std::string& scenario);
    /// Stops it (SIGTERM) and waits for it to end.
    ~GatewaySimProcess();
    GatewaySimProcess(const GatewaySimProcess&) = delete;
    GatewaySimProcess& operator=(const GatewaySimProcess&) = delete;

    bool running() const { return port_ != 0; }
    /// Why it did not start.
    const std::string& failure() const { return failure_; }
    int port() const { return port_; }
    /// "127.0.0.1:<port>", for --gateway.
    std::string address() const;

private:
    pid_t pid_ = -1;
    int output_ = -1;  // read end of the program's standard output, open until it ends
    int port_ = 0;
    std::string failure_;
};

}  // namespace kestrune::testing
