#pragma once
// The terminal host's console: reads commands (tap a numbered element, back, swipe back, type, search, wait N
// seconds, quit), works the visible screen through the UI driver and draws it as text after every change.
//
// Script mode reads the commands from a file or standard input on the mock clock (so "wait 5" takes no real
// time) and prints a transcript: each command after "> ", then the screen once the process has settled, when it
// changed. Against a gateway outside the program, time goes no faster than real time while an exchange with it
// is in flight (a long poll it holds takes its real seconds, a call it never answers times out after its real
// time-out) and jumps again once nothing is. Interactive mode runs on real time: the main run loop sleeps until
// there is work (a typed line, an answer, a timer), and each time it has nothing left to do the screen is drawn
// if it changed, once the screen change under way (if any: what the screen marks "touches ignored") has ended;
// a change of a few neighbouring lines (a percent, a pair of buttons) is drawn as those lines alone; a search (its
// cancel, or what "type" and "clear" change in a search field) is drawn once the list it filters, built off the
// main thread, has landed (at most a second). A typed "wait N" holds the console for N seconds, drawing the
// screen as it changes. The prompt comes again once a command is done, and a line read is taken as the answer of
// a prompt drawn for it, shown after it: lines pasted or typed ahead wait for their own prompts. On a terminal the
// console reads the keys itself and shows what is typed after the prompt, again below lines that come meanwhile
// (HostKeys.h, HostOutput.h). A bare number, of any length, taps the element of that number.
//
// Every argument is checked before anything reaches the screens (and so the gateway): a number is written out
// in decimals ("0.5", "1e2"), finite and in the range of what it moves (a slider's own range, a segment that
// exists, a wait of 0 to 24 hours), or the command answers "refused: " and what it takes, naming the control as
// the screen shows it (a slider in a row by the row's text), or, when it is on the screen under an overlay, as
// covered. A command without the argument it needs, or with words it does not take ("quit now"), prints its
// usage.
#include <functional>
#include <iosfwd>
#include <optional>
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
    /// In interactive mode the command then owes a prompt.
    bool executeReporting(const std::string& line);
    /// Script mode: lets pending work run until the process is idle (interactive mode has the run loop do it).
    void settle();
    /// Prints the screen when it changed since the last print (always with `force`).
    void render(bool force = false);

    /// Reads commands until "quit" or the end of `in`; answers the exit status.
    int runScript(std::istream& in);
    /// The same on real time; `in` being std::cin on a terminal, the terminal's keys are read one at a time.
    int runInteractive(std::istream& in);

    /// Interactive mode from here on (runInteractive begins with it): draws the screen and the first prompt;
    /// commands then leave the drawing to showSettled().
    void beginInteractive();
    /// Interactive mode, whenever the run loop has nothing left to do: draws the screen if it changed (unless a
    /// screen change is under way and has not lasted long) and then the prompt a finished command owes, or the
    /// prompt that lines took down once they have stopped, and flushes (the output may be a pipe). Answers
    /// whether it drew anything.
    bool showSettled();

    static std::string help();

    /// What a command of the host app's own answers: nothing when it was done, else why it was refused.
    using CommandRun = std::function<std::optional<std::string>(const std::string& rest)>;
    /// A command of the host app's own (for example "cancel", the host's cancel call of the running flow): `run`
    /// gets the rest of the line. With a `usage`, the command given without an argument prints "usage: " and
    /// it instead of running. Listed by "help" after the rest.
    void addCommand(std::string name, std::string helpLine, CommandRun run, std::string usage = "");
    /// How the host ends when the console does ("quit", "exit", the end of the input: Ctrl-D, the end of a script
    /// or pipe): `end` starts the ending, and the console lets the process run until `ended` answers true (on the
    /// mock clock in script mode, which then moves from deadline to deadline) before runScript() or
    /// runInteractive() answers; at most kLongestEnding seconds. Ctrl-C, SIGTERM and SIGHUP never come here.
    void setEnding(std::function<void()> end, std::function<bool()> ended);
    static constexpr platform::TimeInterval kLongestEnding = 180;

private:
    /// What a command came to: done, refused (with the reason), given without the argument it needs or with
    /// one it does not take (its usage), not a command at all, or done with something to say (`text`).
    struct Outcome {
        enum class Kind { Done, Refused, Usage, Unknown, Said };
        Kind kind = Kind::Done;
        std::string text;  // the reason, or the usage
    };
    Outcome run(const std::string& command, const std::string& rest, const std::string& line);
    /// Done when the driver delivered the action, else refused for the driver's reason, or, when what it looked
    /// for (the element `named` by text, or, unnamed, one of `kind`) is on the screen under an overlay, because
    /// it is covered.
    Outcome fromDriver(bool delivered, const std::string& named = "",
                       std::optional<platform::UIElement::Kind> kind = std::nullopt) const;
    /// The Back the screen shows; one under an overlay is covered.
    Outcome tapBack();
    /// The return key in the field being edited: done when the screen took it or did something with it, else
    /// said so.
    Outcome pressReturn();
    /// What a switch, slider or segment command acts on: the text the driver looks it up by, and the control
    /// found on the screen (to check a value against it), or why the command is refused (a number that names no
    /// element, or one of another kind).
    struct Control {
        std::string key;
        std::optional<platform::UIElement> found;
        std::optional<std::string> refusal;
    };
    Control controlNamed(const std::string& what, platform::UIElement::Kind kind, const std::string& kindName) const;
    Outcome moveSlider(const std::string& rest);
    Outcome pickSegment(const std::string& rest);
    Outcome toggleSwitch(const std::string& rest);
    Outcome wait(const std::string& rest);
    /// The text or id of the element numbered `what`, or `what` itself when it is no number.
    std::string elementText(const std::string& what) const;

    std::ostream& out_;
    platform::TaskEnvironment* env_;
    struct ExtraCommand {
        std::string name;
        std::string helpLine;
        CommandRun run;
        std::string usage;
    };
    std::vector<ExtraCommand> extraCommands_;
    platform::UIDriver driver_;
    platform::TextRenderer renderer_;
    std::string shown_;  // the screen as last drawn
    bool interactive_ = false;
    bool promptDue_ = false;  // a command is done and its prompt not drawn yet
    std::optional<platform::TimeInterval> busySince_;  // when the transition under way began to hold the screen back
    std::optional<platform::TimeInterval> promptWakeAt_;  // when a wake-up to draw the prompt again is due
    std::optional<platform::TimeInterval> searchSince_;   // when a search began that has not been drawn yet
    /// Takes `line` as the answer of the prompt drawn: the prompt's line shows it and ends.
    void answer(const std::string& line);
    /// Runs the host's ending (setEnding) to its end.
    void endTheHost();
    std::function<void()> end_;
    std::function<bool()> ended_;
};

}  // namespace kestrune::host
