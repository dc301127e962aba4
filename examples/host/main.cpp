// kestrune-host: the terminal host app. Runs the library against a gateway (by default the simulated one,
// inside this program) and shows what it offers.
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "HostApp.h"
#include "HostConsole.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TaskEnvironment.h"

namespace {

int run(const std::vector<std::string>& args) {
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << kestrune::host::usage();
            return 0;
        }
    }
    std::string error;
    auto options = kestrune::host::parseOptions(args, &error);
    if (!options) {
        std::cerr << error << '\n' << kestrune::host::usage();
        return 2;
    }
    // Script mode runs on the mock clock: "wait 5" takes no real time and runs are repeatable. While an exchange
    // with a gateway outside the program is in flight, the clock goes no faster than real time.
    std::unique_ptr<platform::TaskEnvironment> mockClock;
    if (options->script) mockClock = std::make_unique<platform::TaskEnvironment>();
    platform::RunLoop::adoptCurrentThreadAsMain();
    kestrune::host::HostApp app(*options, std::cout);
    if (!app.start(&error)) {
        std::cerr << error << '\n';
        return 1;
    }
    app.showHomeScreen();
    kestrune::host::HostConsole console(std::cout, mockClock.get());
    app.addCommands(console);
    if (!options->script) return console.runInteractive(std::cin);
    if (*options->script == "-") return console.runScript(std::cin);
    std::ifstream file(*options->script);
    if (!file) {
        std::cerr << "cannot read " << *options->script << '\n';
        return 2;
    }
    return console.runScript(file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Nothing ends the host by an uncaught exception: what went wrong is said, with a failure status.
    try {
        return run(args);
    } catch (const std::exception& e) {
        std::cerr << "kestrune-host: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "kestrune-host: unexpected failure\n";
    }
    return 1;
}
