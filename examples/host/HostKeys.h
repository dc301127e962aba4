#pragma once
// The console's input: the user's lines, read on a thread of their own so that the main run loop sleeps until one
// comes (the reader wakes it). From a pipe or a file the lines come as they are. From a terminal (standard input
// and standard output both one) the keys come one at a time and are not echoed: the input edits the line being
// typed itself (LineKeys) and has it shown after the prompt (setPromptInput(), HostOutput.h).
//
//   ConsoleInput input(std::cin);
//   RunLoop::runUntil([&] { return input.ready(); }, RunLoop::kForever);
//   bool shown = false;
//   if (auto line = input.take(&shown)) ...  // not shown: the caller writes it after the prompt
//
// On a terminal, key mode: no line editing, no echo, and no carriage return turned into a line feed by the
// terminal (CR, LF and CR LF are one Enter each, so a pasted text reads as typed). The terminal gets its settings
// back when the input is done, and before the process ends or stops by a signal: one that ends it (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT), abort and the crash signals (which then end it as they would have: the action the
// process had before, a sanitizer's report included; on an alternate stack, so that a stack overflow finds one);
// the cursor is left on a line of its own. A signal the launcher set to be ignored stays ignored. The handlers are
// there before key mode begins and until the settings are back.
//
// As a job of a shell: the terminal is the input's only while the process group is its foreground one. In the
// background (Ctrl-Z then `bg`, or started with `&`) the keys are neither read nor the terminal set (either would
// stop the process), so a signal that ends it there ends it at once. Back in the foreground (`fg`, which the input
// notices within 0.1 s), key mode comes back from the settings the shell hands over, and the prompt is drawn
// again, once, with what was typed for it.
//
// Traps: one ConsoleInput at a time reads a terminal (the signal handlers are the process's). The end of the input
// comes after every line already typed: ^D (on an empty line) while lines wait their turn ends the input once they
// are taken, as the end of a pipe does.
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace kestrune::host {

/// The keys of a line being typed: text, erase (Backspace: one character; ^W: a word; ^U: the line), Enter (CR, LF
/// or CR LF: one Enter each), and ^D on an empty line for the end of the input. An escape sequence (an arrow, a
/// function key) is left out; Esc and a key that begins no sequence is that key (Esc then Enter is Enter); ^V
/// takes the next key as it is. Any other key (a tab, a control key) is typed as it is: what shows it escapes it.
class LineKeys {
public:
    /// Takes one byte; `typed` is the line being typed, a line ended by Enter goes to the back of `lines`. Answers
    /// true when the byte ended the input.
    bool take(unsigned char byte, std::string& typed, std::deque<std::string>& lines);

private:
    enum class Escape { None, Started, Sequence };
    Escape escape_ = Escape::None;
    bool literal_ = false;
    bool afterReturn_ = false;
};

class ConsoleInput {
public:
    /// Starts reading `in`: when it is std::cin and standard input and output are terminals, their keys (key mode,
    /// when the terminal takes it), else its lines.
    explicit ConsoleInput(std::istream& in);
    /// Gives the terminal its settings back. A reader still waiting for a line of a pipe is left to the process's
    /// end.
    ~ConsoleInput();
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

    /// A line waits, or the input has ended: take() answers at once. The reader wakes the main run loop when it
    /// becomes so.
    bool ready() const;
    /// The first line not taken yet; nothing once the input has ended and every line has been taken. `shown` is set
    /// to whether it was shown as the prompt's answer (by the terminal or after the prompt); the caller writes it
    /// otherwise. The text typed for the next prompt then waits for that prompt.
    std::optional<std::string> take(bool* shown);

private:
    struct Shared;
    class TerminalKeys;
    void readKeys();
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<TerminalKeys> keys_;
    std::thread reader_;
};

}  // namespace kestrune::host
