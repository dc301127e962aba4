#pragma once
// The terminal host's console: reads commands (tap a numbered element, back, swipe back, type, search, wait N
// seconds, quit), works the visible screen through the UI driver and draws it as text after every change.
//
// Script mode reads the commands from a file or standard input on the mock clock (so "wait 5" takes no real
// time) and prints a transcript: each command after "> ", then what changed. Against a gateway outside the
// program, time goes no faster than real time while an exchange with it is in flight (a long poll it holds
// takes its real seconds, a call it never answers times out after its real time-out) and jumps again once
// nothing is. Interactive mode runs on real time: the main run loop turns while the user types, and whatever
// changes after a command (the list that arrives after its loader) is drawn once the run loop is idle,
// followed by a new prompt. A bare number taps the element of that number.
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
    /// Like execute(), but a failure of the run loop or the clock is reported ("error: ...") instead of thrown.
    bool executeReporting(const std::string& line);
    /// Lets pending work run (mock clock: until idle; real time: a short turn of the run loop).
    void settle();
    /// Prints the screen when it changed since the last print (always with `force`).
    void render(bool force = false);
    /// Interactive mode, once the run loop is idle: prints the screen when it changed since the last print,
    /// then a new prompt, and flushes (the output may be a pipe). Answers whether it printed.
    bool redrawIfChanged();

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
