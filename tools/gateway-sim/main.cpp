// gateway-sim: the simulated gateway as a program, for the terminal host and for people.
//
//   gateway-sim [--scenario NAME|PATH] [--port N] [--quiet]
//
// Serves the scenario on 127.0.0.1 (port 0 or no --port: an ephemeral port) on the real clock until SIGINT or
// SIGTERM. Each request is printed as one line (method, path, call name); secrets never are. A port that
// another program listens on is refused with the reason ("address already in use") and exit status 1; bad
// options exit 2, a scenario that cannot be played (a file that is no JSON: where it stops being JSON) among them.
#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "gatewaysim/GatewaySimulator.h"
#include "gatewaysim/Scenario.h"

namespace {

void usage(std::ostream& out) {
    std::string scenarios;
    for (const auto& name : gatewaysim::builtInScenarioNames()) scenarios += (scenarios.empty() ? "" : ", ") + name;
    out << "usage: gateway-sim [--scenario NAME|PATH] [--port N] [--quiet]\n"
           "  --scenario  a scenario name from the scenarios folder (default typical-home) or a JSON file path\n"
           "              (the built-in scenarios: "
        << scenarios
        << ")\n"
           "  --port      port on 127.0.0.1 (default 0: any free port)\n"
           "  --quiet     do not print one line per request\n";
}

bool parsePort(const std::string& text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scenarioName = "typical-home";
    int port = 0;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        }
        if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--scenario" && i + 1 < argc) {
            scenarioName = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            if (!parsePort(argv[++i], port)) {
                std::cerr << "gateway-sim: bad port '" << argv[i] << "'\n";
                return 2;
            }
        } else {
            std::cerr << "gateway-sim: unknown or incomplete option '" << arg << "'\n";
            usage(std::cerr);
            return 2;
        }
    }

    // Block the stop signals in every thread (the server's threads inherit the mask); main waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // A scenario that cannot be played (no such name, a file that cannot be read, is no JSON or has the wrong
    // shape) is a bad option too.
    gatewaysim::Scenario scenario;
    try {
        scenario = gatewaysim::loadScenario(scenarioName);
    } catch (const std::exception& e) {
        std::cerr << "gateway-sim: " << e.what() << "\n";
        return 2;
    }
    gatewaysim::GatewaySimulator sim;
    try {
        sim.start(scenario, port);
    } catch (const std::exception& e) {
        std::cerr << "gateway-sim: " << e.what() << "\n";
        return 1;
    }
    if (!quiet) {
        sim.setRequestObserver([](const gatewaysim::LoggedRequest& request) {
            std::cout << request.method << " " << request.path
                      << (request.callName.empty() ? "" : " " + request.callName) << std::endl;
        });
    }
    std::cout << "Simulated gateway listening on " << sim.baseUrl() << " (scenario " << sim.scenario().name
              << ", user " << sim.credentials().username << ")" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    sim.stop();
    std::cout << "Simulated gateway stopped" << std::endl;
    return 0;
}
