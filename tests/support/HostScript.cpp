/*
 * Runs the host app's console over a script inside a task environment and returns what it printed,
 * either alone or against a gateway simulator started in the process. The gateway-sim program can
 * also be launched as a child process. runScript is the common path: it selects a simulated Wi-Fi
 * network and a fresh defaults file, parses the options, starts HostApp and feeds the script to
 * HostConsole, then masks local ports. runHostScriptNotingLines swaps in LineNotingBuffer, so each
 * output line records the mock time and the simulator's traffic mark. HostGatewayRun then ties
 * lines to the requests the simulator logged.
 */
#include "support/HostScript.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string_view>

#include "HostApp.h"
#include "HostConsole.h"
#include "client/KSClient.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"

namespace kestrune::testing {

namespace {

// Default arguments live only on this declaration, so the functions above the definition can call
// it with fewer arguments.
std::string runScript(platform::TaskEnvironment& env, const std::vector<std::string>& arguments,
                      const std::string& script, std::ostream* output = nullptr,
                      const AddTestCommands& addCommands = nullptr);

/// The host's options that point it at `sim`, with its login.
void addGatewayArguments(std::vector<std::string>& arguments, const gatewaysim::GatewaySimulator& sim) {
    // The host and port travel as one argument, for example "--gateway <host>:40123". The username
    // and password follow as their own option pairs.
    arguments.insert(arguments.end(), {"--gateway", sim.host() + ":" + std::to_string(sim.port()), "--user",
                                       sim.credentials().username, "--password", sim.credentials().password});
}

/// The host's output, kept whole and noted line by line with the mock time and the gateway's traffic as each
/// line ends. It holds no put area: every character comes through xsputn or overflow, once.
class LineNotingBuffer : public std::streambuf {
public:
    explicit LineNotingBuffer(const gatewaysim::GatewaySimulator& sim) : sim_(sim) {}
    std::string text;
    std::vector<HostLine> lines;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        note(std::string_view(s, static_cast<std::size_t>(n)));
        return n;
    }
    int_type overflow(int_type c) override {
        // An eof here is a flush request with no character; not_eof reports success without noting
        // anything.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        note(std::string_view(&ch, 1));
        return c;
    }

private:
    void note(std::string_view written) {
        text.append(written);
        for (char ch : written) {
            if (ch != '\n') {
                current_.push_back(ch);
                continue;
            }
            // The mark is read when the newline arrives, so a line written in several pieces gets
            // the traffic as of its last piece.
            const auto traffic = sim_.trafficMark();
            // current_ is cleared after the move because a moved-from string's contents are
            // unspecified.
            lines.push_back({std::move(current_), platform::Clock::now(), traffic.logged, traffic.exchange});
            current_.clear();
        }
    }

    const gatewaysim::GatewaySimulator& sim_;
    // Text after the last newline stays here and never becomes a HostLine, though it is still in
    // text.
    std::string current_;
};

}  // namespace

std::string runHostScript(const std::vector<std::string>& arguments, const std::string& script,
                          const AddTestCommands& addCommands) {
    platform::TaskEnvironment env;
    return runScript(env, arguments, script, nullptr, addCommands);
}

std::string runHostScriptAgainstOwnGateway(const std::string& scenario, std::vector<std::string> arguments,
                                           const std::string& script,
                                           const std::function<void(gatewaysim::GatewaySimulator&)>& prepare) {
    platform::TaskEnvironment env;
    gatewaysim::GatewaySimulator sim;
    // The simulator is started before the gateway arguments are built and stopped only after the
    // script, so its port is known and every host request gets an answer.
    sim.start(scenario);
    if (prepare) prepare(sim);
    addGatewayArguments(arguments, sim);
    std::string transcript = runScript(env, arguments, script);
    sim.stop();
    return transcript;
}

HostGatewayRun runHostScriptNotingLines(const std::string& scenario, std::vector<std::string> arguments,
                                        const std::string& script,
                                        const std::function<void(gatewaysim::GatewaySimulator&)>& prepare) {
    platform::TaskEnvironment env;
    gatewaysim::GatewaySimulator sim;
    sim.start(scenario);
    if (prepare) prepare(sim);
    addGatewayArguments(arguments, sim);
    LineNotingBuffer buffer(sim);
    std::ostream out(&buffer);
    HostGatewayRun run;
    // Because out is passed, runScript takes the transcript from buffer.text and not from its own
    // stream.
    run.transcript = runScript(env, arguments, script, &out);
    run.lines = std::move(buffer.lines);
    // Calls are kept in log order, which is the order the requests counts in HostLine index into.
    for (const auto& request : sim.requestLog()) run.calls.push_back({request.callName, request.body, request.exchange});
    sim.stop();
    return run;
}

std::size_t HostGatewayRun::find(const std::string& text, std::size_t from) const {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) return i;
    // When nothing matches, the result is lines.size(); count and callsBetween treat that as past
    // the end.
    return lines.size();
}

std::size_t HostGatewayRun::count(const std::string& text) const {
    std::size_t n = 0;
    // A line counts once even when the text appears in it twice.
    for (std::size_t i = find(text); i < lines.size(); i = find(text, i + 1)) ++n;
    return n;
}

std::vector<GatewayCall> HostGatewayRun::callsBetween(std::size_t fromLine, std::size_t toLine) const {
    // A line's requests value is the number of calls logged when it ended. With 2 for fromLine and
    // 5 for toLine, calls[2] to calls[4] are returned. An out-of-range line stands for
    // calls.size().
    const std::size_t from = fromLine < lines.size() ? lines[fromLine].requests : calls.size();
    const std::size_t to = toLine < lines.size() ? lines[toLine].requests : calls.size();
    std::vector<GatewayCall> out;
    for (std::size_t i = from; i < to && i < calls.size(); ++i) out.push_back(calls[i]);
    return out;
}

std::vector<GatewayCall> HostGatewayRun::callsBegunAfter(std::size_t line) const {
    if (line >= lines.size()) return {};
    std::vector<GatewayCall> out;
    // The chosen line's mark is rebuilt, and begunAfter judges each call by its exchange and its
    // index in the log.
    const gatewaysim::GatewaySimulator::TrafficMark mark{lines[line].requests, lines[line].exchange};
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (gatewaysim::GatewaySimulator::begunAfter(calls[i].exchange, i, mark)) out.push_back(calls[i]);
    return out;
}

HostEndRun runHostScriptUntilTheEnd(const std::string& scenario, std::vector<std::string> arguments,
                                    const std::string& script, const std::string& endLine,
                                    const std::function<void(gatewaysim::GatewaySimulator&)>& prepare) {
    auto noted = runHostScriptNotingLines(scenario, std::move(arguments), script, prepare);
    HostEndRun run;
    run.transcript = std::move(noted.transcript);
    run.ends = static_cast<int>(noted.count(endLine));
    // Only calls begun after the first end line are listed, by name.
    if (run.ends > 0)
        for (const auto& call : noted.callsBegunAfter(noted.find(endLine))) run.callsAfterTheEnd.push_back(call.callName);
    return run;
}

namespace {

std::string runScript(platform::TaskEnvironment& env, const std::vector<std::string>& arguments,
                      const std::string& script, std::ostream* output, const AddTestCommands& addCommands) {
    platform::ScopedSimulatedNetwork network;
    platform::SimulatedNetwork::onWiFi("192.168.1.34", {"127.0.0.1"});
    const auto defaults =
        std::filesystem::temp_directory_path() / ("kestrune-host-script-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(defaults);
    platform::UserDefaults::setStandardFilePath(defaults.string());
    std::string error;
    std::ostringstream own;
    std::ostream& out = output ? *output : own;
    auto options = host::parseOptions(arguments, &error);
    // EXPECT rather than ASSERT, so a parse failure is recorded but the defaults cleanup below
    // still runs.
    EXPECT_TRUE(options) << error;
    if (options) {
        host::HostApp app(*options, out, std::make_shared<KSClient>());
        EXPECT_TRUE(app.start(&error)) << error;
        app.showHomeScreen();
        host::HostConsole console(out, &env);
        app.addCommands(console);
        if (addCommands) addCommands(app, console);
        std::istringstream in(script);
        EXPECT_EQ(console.runScript(in), 0);
    }
    platform::UserDefaults::setStandardFilePath("");
    std::filesystem::remove(defaults);
    std::string said = own.str();
    if (output) {
        // Any stream other than LineNotingBuffer leaves the transcript empty, since own received
        // nothing.
        if (auto* buffer = dynamic_cast<LineNotingBuffer*>(output->rdbuf())) said = buffer->text;
    }
    return std::regex_replace(said, std::regex("127\\.0\\.0\\.1:[0-9]+"), "127.0.0.1:PORT");
}

}  // namespace

std::string gatewaySimProgram() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // If /proc/self/exe cannot be read, the result is empty, which the constructor reports as a
    // missing program.
    if (error) return {};
    // <build>/tests/tests_host -> <build>/tools/gateway-sim/gateway-sim
    return (self.parent_path().parent_path() / "tools" / "gateway-sim" / "gateway-sim").string();
}

GatewaySimProcess::GatewaySimProcess(const std::string& scenario) {
    const std::string program = gatewaySimProgram();
    if (program.empty() || ::access(program.c_str(), X_OK) != 0) {
        failure_ = "no gateway-sim program at \"" + program + "\" (build the gateway-sim target)";
        return;
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        failure_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout becomes the pipe's write end, and both original ends are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> arguments{program, "--scenario", scenario, "--port", "0", "--quiet"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    output_ = pipeEnds[0];
    if (spawned != 0) {
        pid_ = -1;
        failure_ = "cannot start " + program;
        return;
    }
    // "Simulated gateway listening on http://127.0.0.1:40123 (scenario typical-home, user admin)"
    std::string said;
    // Reads until the first newline, end of output, or 20 seconds. Each poll waits at most 100 ms,
    // so the deadline is checked often.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{output_, POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = ::read(output_, buffer, sizeof buffer);
        if (got <= 0) break;
        said.append(buffer, static_cast<size_t>(got));
    }
    std::smatch match;
    if (std::regex_search(said, match, std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+)"))) {
        // With the sample line above, port_ becomes 40123. With no match, failure_ records what
        // was read instead.
        port_ = std::stoi(match[1]);
    } else {
        failure_ = "gateway-sim did not say where it listens: \"" + said + "\"";
    }
}

GatewaySimProcess::~GatewaySimProcess() {
    // SIGTERM is followed by a blocking waitpid, so the child is reaped before the pipe closes.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (output_ >= 0) ::close(output_);
}

std::string GatewaySimProcess::address() const { return "127.0.0.1:" + std::to_string(port_); }

}  // namespace kestrune::testing
