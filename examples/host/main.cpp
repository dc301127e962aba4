// kestrune-host: the terminal host app. Runs the library against a gateway (by default the simulated one,
// inside this program) and shows what it offers.
#include <unistd.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "HostApp.h"
#include "HostConsole.h"
#include "HostOutput.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// Messages outside the screen go through the host's writers too (escaped for the terminal, whole): they quote the
// user's arguments and what a scenario file or the gateway gave, which may hold anything.
void sayOnStandardError(const std::string& text) { kestrune::host::writerToFileDescriptor(STDERR_FILENO)(text); }

int run(const std::vector<std::string>& args) {
    std::string error;
    auto options = kestrune::host::parseOptions(args, &error);
    if (!options) {
        sayOnStandardError("kestrune-host: " + kestrune::host::escapeWithinLine(error) +
                           "\nTry 'kestrune-host --help' for more.\n");
        return 2;
    }
    if (options->help) {
        kestrune::host::writerToFileDescriptor(STDOUT_FILENO)(kestrune::host::usage());
        return 0;
    }
    // Without its resources the library would show string keys instead of texts: the host says so and stops.
    if (const auto missing = kestrune::host::HostApp::missingResources()) {
        sayOnStandardError("kestrune-host: " + *missing + '\n');
        return 2;
    }
    // The script is opened before anything starts: one that cannot be read stops the host with no gateway run.
    std::ifstream scriptFile;
    if (options->script && *options->script != "-") {
        scriptFile.open(*options->script);
        if (!scriptFile) {
            sayOnStandardError("cannot read " + kestrune::host::escapeWithinLine(*options->script) + '\n');
            return 2;
        }
    }
    // The settings are read before anything starts: a settings file that cannot be read is put aside with a
    // warning on standard error, and the host starts with the default settings. Its warnings, like every line the
    // host prints, go out escaped and whole.
    platform::UserDefaults::setWarningSink(
        [](const std::string& line) { sayOnStandardError(kestrune::host::escapeWithinLine(line) + '\n'); });
    platform::UserDefaults::standard();
    // Every line the host prints goes out whole, never mixed with a log line (which may go to the same terminal).
    kestrune::host::HostLineBuffer screenBuffer(kestrune::host::writerToFileDescriptor(STDOUT_FILENO));
    std::ostream screen(&screenBuffer);
    // Script mode runs on the mock clock: "wait 5" takes no real time and runs are repeatable. While an exchange
    // with a gateway outside the program is in flight, the clock goes no faster than real time.
    std::unique_ptr<platform::TaskEnvironment> mockClock;
    if (options->script) mockClock = std::make_unique<platform::TaskEnvironment>();
    platform::RunLoop::adoptCurrentThreadAsMain();
    kestrune::host::HostApp app(*options, screen);
    if (!app.start(&error)) {
        screen.flush();
        sayOnStandardError(kestrune::host::escapeWithinLine(error) + '\n');
        return 1;
    }
    app.showHomeScreen();
    kestrune::host::HostConsole console(screen, mockClock.get());
    app.addCommands(console);
    if (!options->script) return console.runInteractive(std::cin);
    if (*options->script == "-") return console.runScript(std::cin);
    return console.runScript(scriptFile);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Nothing ends the host by an uncaught exception: what went wrong is said, with a failure status.
    try {
        return run(args);
    } catch (const std::exception& e) {
        sayOnStandardError("kestrune-host: " + kestrune::host::escapeWithinLine(e.what()) + '\n');
    } catch (...) {
        sayOnStandardError("kestrune-host: unexpected failure\n");
    }
    return 1;
}
