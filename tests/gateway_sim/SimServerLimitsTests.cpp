// The simulated gateway as a server among others: its port is its own, and a client that keeps giving up on
// a hung call does not use up its workers.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gateway/GatewayTestSupport.h"
#include "gatewaysim/GatewaySimulator.h"
#include "requests/led/KSRequestGetHarbexLEDStatus.h"
#include "support/HostScript.h"

namespace {

using gatewaysim::Fault;

struct ProgramEnd {
    std::string output;       // standard output and error
    bool listened = false;    // it said it listens (and was stopped)
    int exitStatus = -1;      // the exit status, or -1 when it did not end by itself
};

// Runs the gateway-sim program until it ends. One that says it listens is stopped at once: it took the port.
ProgramEnd runGatewaySim(const std::vector<std::string>& options) {
    ProgramEnd end;
    const std::string program = kestrune::testing::gatewaySimProgram();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return end;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        end.output = "cannot start " + program;
        return end;
    }
    bool ended = false;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && !end.listened && std::chrono::steady_clock::now() < guard) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        ended = got <= 0;  // its output closed: it is ending
        if (got > 0) end.output.append(buffer, static_cast<size_t>(got));
        end.listened = end.output.find("listening") != std::string::npos;
    }
    ::close(pipeEnds[0]);
    if (!ended) ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (ended && WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
    return end;
}

TEST(SimPort, ASecondGatewaySimOnATakenPortIsRefused) {
    kestrune::testing::GatewaySimProcess first("typical-home");
    ASSERT_TRUE(first.running()) << first.failure();

    const auto second = runGatewaySim({"--port", std::to_string(first.port()), "--quiet"});
    EXPECT_FALSE(second.listened) << second.output;
    EXPECT_NE(second.exitStatus, 0) << second.output;
    EXPECT_NE(second.exitStatus, -1) << second.output;
    EXPECT_NE(second.output.find("address already in use"), std::string::npos) << second.output;
}

// A scenario the program cannot play is a bad option: refused with the reason (for a file that is no JSON, where
// it stops being JSON) and exit status 2, before it listens.
TEST(SimPort, AScenarioThatCannotBePlayedIsABadOption) {
    const auto broken = std::filesystem::temp_directory_path() / ("ks-sim-broken-" + std::to_string(::getpid()) + ".json");
    std::ofstream(broken) << R"({"a": 1,})";
    const struct {
        std::string scenario;
        std::string reason;
    } cases[] = {
        {broken.string(), broken.string() + ": not JSON: line 1, column 9: "},
        {"no-such-home", "no such scenario"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        const auto end = runGatewaySim({"--scenario", c.scenario, "--quiet"});
        EXPECT_FALSE(end.listened) << end.output;
        EXPECT_EQ(end.exitStatus, 2) << end.output;
        EXPECT_NE(end.output.find(c.reason), std::string::npos) << end.output;
    }
    std::filesystem::remove(broken);
}

TEST(SimPort, AnEmbeddedSimulatorRefusesAPortTakenByAnother) {
    platform::TaskEnvironment env;
    gatewaysim::GatewaySimulator first;
    first.start("empty-home");  // an ephemeral port, as tests and the host use
    gatewaysim::GatewaySimulator second;
    try {
        second.start("empty-home", first.port());
        ADD_FAILURE() << "a second simulator listens on " << second.port();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("address already in use"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(second.isRunning());

    // Each on a port of its own, side by side.
    second.start("empty-home");
    EXPECT_NE(second.port(), first.port());
}

// The extender details read the gateway's status light every 5 s. A gateway that never answers that read keeps
// each attempt until the library gives up on it (10 s, tried again at once); the simulator must let every
// abandoned attempt go, or its 16 workers are used up within minutes and it answers nothing at all.
class SimHungPollTest : public kestrune::testing::GatewayFixture {};

TEST_F(SimHungPollTest, AHangPolledEvery5sForAnHourKeepsTheGatewayAnswering) {
    constexpr const char* kStatusLight = "NMC/Led:get";
    sim.injectFault(Fault::hang(1000000).on(kStatusLight));
    const double start = env.now();
    int polls = 0;
    while (env.now() - start < 3600.0) {
        std::optional<std::int64_t> result;
        std::make_shared<kestrune::KSRequestGetHarbexLEDStatus>(connector)->performRequestWithCompletion(
            [&](std::int64_t r) { result = r; });
        ASSERT_TRUE(env.runUntilAdvancing([&] { return result.has_value(); }, 120.0))
            << "poll " << polls << " at " << env.now() - start << " s: " << sim.heldRequestCount() << " held";
        EXPECT_NE(*result, kestrune::KSRequestResultSucceeded);
        ++polls;
        env.fastForwardBy(5.0);
    }
    EXPECT_GE(calls(kStatusLight).size(), 200u);  // far more than the workers

    EXPECT_EQ(run(std::make_shared<kestrune::testing::TestTopologyRequest>(connector)),
              kestrune::KSRequestResultSucceeded);
    EXPECT_TRUE(env.runUntil([&] { return sim.heldRequestCount() == 0; }, 5.0)) << sim.heldRequestCount();
}

}  // namespace
