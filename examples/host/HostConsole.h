#pragma once
// The terminal host's console: reads commands (tap a numbered element, back, swipe back, type, search, wait N
// seconds, quit), works the visible screen through the UI driver and draws it as text after every change.
//
// Script mode reads the commands from a file or standard input on the mock clock (so "wait 5" takes no real
// time) and prints a transcript: each command after "> ", then what changed. Interactive mode runs on real
// time: the main run loop turns while the user types.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/ui/TextRenderer.h"
#include "platform/ui/UIDriver.h"

namespace platform {
class TaskEnvironment;
}

namespace kestrune::host {

class HostConsole {
public:
    /// `env`: the mock clock of script mode; null for real time.
    HostConsole(std::ostream& out, platform::TaskEnvironment* env);

    /// Runs one command; false when it asks to quit.
    bool execute(const std::string& line);
    /// Lets pending work run (mock clock: until idle; real time: a short turn of the run loop).
    void settle();
    /// Prints the screen when it changed since the last print (always with `force`).
    void render(bool force = false);

    /// Reads commands until "quit" or the end of `in`; answers the exit status.
    int runScript(std::istream& in);
    int runInteractive(std::istream& in);

    static std::string help();

    /// A command of the host app's own (for example "cancel", the host's cancel call of the running flow):
    /// `run` gets the rest of the line and answers whether it was delivered. Listed by "help" after the rest.
    void addCommand(std::string name, std::string helpLine, std::function<bool(const std::string& rest)> run);

private:
    bool wait(double seconds);

    std::ostream& out_;
    platform::TaskEnvironment* env_;
    struct ExtraCommand {
        std::string name;
        std::string helpLine;
        std::function<bool(const std::string&)> run;
    };
    std::vector<ExtraCommand> extraCommands_;
    platform::UIDriver driver_;
    platform::TextRenderer renderer_;
};

}  // namespace kestrune::host
