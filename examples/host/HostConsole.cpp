#include "HostConsole.h"

#include <algorithm>
#include <atomic>

#include <cstdlib>
#include <deque>
#include <iostream>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include <csignal>
#include <cerrno>
#include <termios.h>
#include <unistd.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"

#include "HostNumbers.h"
#include "HostOutput.h"

namespace kestrune::host {
namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Digits only: an element's number, whatever its length.
bool isNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// The element number `digits` names; one past any screen's elements when it is too long for an int.
int elementNumber(const std::string& digits) {
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    if (digits.size() - first > 9) return std::numeric_limits<int>::max();
    return std::atoi(digits.c_str() + first);
}

// "slider volume 0.5": the element (number or text) and the value, split at the last blank.
bool splitLast(const std::string& rest, std::string* element, std::string* value) {
    const auto blank = rest.find_last_of(' ');
    if (blank == std::string::npos) return false;
    *element = trim(rest.substr(0, blank));
    *value = trim(rest.substr(blank + 1));
    return !element->empty() && !value->empty();
}

constexpr double kLongestWait = 24 * 3600;

// How long a transition may hold the interactive screen back before it is drawn as it stands.
constexpr platform::TimeInterval kLongestUndrawnTransition = 1.0;
// How long lines that took the prompt down must have stopped coming before it is drawn again.
constexpr double kPromptQuiet = 0.15;
// The most neighbouring lines a change may touch to be drawn as those lines alone.
constexpr std::size_t kLongestChangedPart = 3;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// When `after` differs from `before` in a few neighbouring lines only, below the title (a percent, a pair of
// buttons that come back), those lines; the rest of the screen stays as drawn.
std::optional<std::string> changedPart(const std::string& before, const std::string& after) {
    const auto was = linesOf(before);
    const auto now = linesOf(after);
    if (was.size() != now.size() || was.empty()) return std::nullopt;
    std::size_t first = now.size();
    std::size_t last = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i] == now[i]) continue;
        first = std::min(first, i);
        last = i;
    }
    if (first == now.size() || first == 0) return std::nullopt;
    const std::size_t count = last - first + 1;
    if (count > kLongestChangedPart || 2 * count >= now.size()) return std::nullopt;
    std::string part;
    for (std::size_t i = first; i <= last; ++i) part += now[i] + '\n';
    return part;
}

// What each command of the console takes, printed when it comes without the argument it needs or with one it
// does not take.
const char* usageOf(const std::string& command) {
    static const std::pair<const char*, const char*> kUsages[] = {
        {"tap", "tap N | tap TEXT"},       {"back", "back"},
        {"swipe", "swipe back | swipe cancel"}, {"type", "type TEXT"},
        {"clear", "clear"},                {"return", "return"},
        {"search", "search TEXT | cancel search"}, {"switch", "switch N|TEXT"},
        {"slider", "slider N|TEXT VALUE"}, {"segment", "segment N|TEXT INDEX"},
        {"wait", "wait SECONDS (0 to 86400)"}, {"screen", "screen"},
        {"help", "help"},                  {"quit", "quit | exit"},
        {"exit", "quit | exit"},
    };
    for (const auto& [name, usage] : kUsages)
        if (command == name) return usage;
    return "";
}

}  // namespace

HostConsole::HostConsole(std::ostream& out, platform::TaskEnvironment* env) : out_(out), env_(env) {}

std::string HostConsole::help() {
    return "On the screen:\n"
           "  [N]                     an element, tapped by its number;  [-]: under an overlay, it cannot be touched\n"
           "  ( Title )               a button;  < Title: the back button;  a title alone in the bar: a bar item\n"
           "  Row text | detail       a row, its texts parted by |;  > it leads on;  checked: ticked;  *: selected\n"           "  | Text                  a line of a text that spans lines: each of its lines begins with |\n"
           "  item i.j                a collection's item j of section i;  image: an image, as the screen names it\n"
           "  field ID: \"text\" |      a text field; | after it: the field being edited;  (placeholder): it is\n"
           "                          empty and shows its placeholder, as search: (Search) does\n"
           "  segments: One | <Two>   a segmented control, <the segment picked>;  switch: on | off;  slider: value\n"
           "                          (its range)\n"
           "  -- Section --  (footer) a table's section header and footer;  --- overlay ---: what follows covers\n"
           "                          the screen above it\n"
           "  disabled                after an element: it takes no tap;  selected: a button selected\n"
           "  ~~ touches ignored ~~   the app takes no touch now (a screen still moving in or out): a tap is refused.\n"
           "                          In a script, put a wait after a tap that opens or closes a screen (wait 1).\n"
           "Commands:\n"
           "  tap N | N | tap TEXT    tap the element numbered N, or a button, row or bar item by its text\n"
           "  back                    the Back the screen shows;  swipe back | swipe cancel: the back swipe\n"
           "  type TEXT | clear | return        in the field being edited (or the first text field, else the\n"
           "                          search field: type adds to the search, clear empties it, return is Search)\n"
           "  search TEXT | cancel search\n"
           "  switch N|TEXT | slider N|TEXT VALUE | segment N|TEXT INDEX   (TEXT: its own, or its row's)\n"
           "  wait SECONDS            let time pass (0 to 86400), the console waiting with it\n"
           "  screen                  draw the screen again;  help;  quit | exit\n"
           "                          (back, clear, return, screen, help and quit take nothing after them)\n";
}

void HostConsole::settle() {
    // Interactive mode draws once the run loop has nothing left to do (showSettled), not after each command.
    if (env_) env_->runUntilIdle();
}

HostConsole::Outcome HostConsole::wait(const std::string& rest) {
    const auto seconds = parseDecimalNumber(rest, 0, kLongestWait);
    if (!seconds)
        return {Outcome::Kind::Refused, "wait takes a number of seconds from 0 to 86400, not \"" + rest + "\""};
    if (env_) {
        env_->fastForwardBy(*seconds);
    } else {
        // The console takes no command meanwhile; what changes is drawn as it settles. The wait ends on the clock
        // every delay reads, a day's as surely as a second's.
        auto over = std::make_shared<std::atomic<bool>>(false);
        const auto end = platform::Clock::scheduleAfter(*seconds, [over] {
            *over = true;
            platform::RunLoop::wakeUp();
        });
        platform::RunLoop::runUntil([over] { return over->load(); }, platform::RunLoop::kForever,
                                    [this] { showSettled(); });
        platform::Clock::cancel(end);
    }
    return {};
}

void HostConsole::render(bool force) {
    std::string text = drawScreen();
    if (!force && text == shown_) return;
    out_ << text;
    shown_ = std::move(text);
}

bool HostConsole::showSettled() {
    const platform::TimeInterval now = platform::Clock::now();
    // A screen moving in or out (or the app ignoring touches, the same "touches ignored" the screen shows): the
    // screen it ends on is drawn, not each step on the way, unless it lasts.
    if (driver_.touchesIgnored()) {
        if (!busySince_) {
            busySince_ = now;
            platform::Clock::scheduleAfter(kLongestUndrawnTransition, [] { platform::RunLoop::wakeUp(); });
        }
        if (now - *busySince_ < kLongestUndrawnTransition) return false;
    } else {
        busySince_.reset();
    }
    bool drew = false;
    std::string text = drawScreen();
    if (text != shown_) {
        drew = true;
        const auto changed = changedPart(shown_, text);
        out_ << (changed ? *changed : text);
        shown_ = std::move(text);
    }
    if (promptDue_) {
        promptDue_ = false;
        drew = true;
        out_ << "> ";
    } else if (interactive_) {
        // Lines that came took the prompt down: drawn again once they stop (at once after a screen of ours).
        if (const auto since = promptTakenDownFor()) {
            if (drew || *since >= kPromptQuiet) {
                drew = true;
                out_ << "> ";
            } else if (!promptWakeAt_ || *promptWakeAt_ < now) {
                promptWakeAt_ = now + (kPromptQuiet - *since);
                platform::Clock::scheduleAfter(kPromptQuiet - *since, [] { platform::RunLoop::wakeUp(); });
            }
        }
    }
    out_ << std::flush;  // the output may be a pipe
    return drew;
}

void HostConsole::beginInteractive() {
    interactive_ = true;
    render(true);
    out_ << "(help lists the commands)\n> " << std::flush;
}

std::string HostConsole::elementText(const std::string& what) const {
    if (!isNumber(what)) return what;
    const int number = elementNumber(what);
    for (const auto& e : driver_.elements())
        if (e.number == number) return e.accessibilityId.empty() ? e.text : e.accessibilityId;
    return what;
}

HostConsole::Outcome HostConsole::fromDriver(bool delivered, const std::string& named,
                                             std::optional<platform::UIElement::Kind> kind) const {
    if (delivered) return {};
    // What the screen shows under an overlay is there, but no finger reaches it.
    if ((!named.empty() || kind) && !driver_.touchesIgnored() && (named.empty() || !driver_.find(named))) {
        for (const auto& e : driver_.snapshot().allElements) {
            const bool isNamed = named.empty() || e.text == named || e.accessibilityId == named || e.name == named;
            if (e.number == 0 && isNamed && (!kind || e.kind == *kind))
                return {Outcome::Kind::Refused, e.called() + " is covered by an overlay"};
        }
    }
    return {Outcome::Kind::Refused, driver_.lastFailure()};
}

HostConsole::Outcome HostConsole::tapBack() {
    if (driver_.tapBack()) return {};
    if (!driver_.touchesIgnored()) {
        for (const auto& e : driver_.snapshot().allElements) {
            const bool back = e.kind == platform::UIElement::Kind::BackButton ||
                              (e.kind == platform::UIElement::Kind::BarItem &&
                               (e.text == "Back" || e.accessibilityId == "backBarButtonItem"));
            if (e.number == 0 && back) return {Outcome::Kind::Refused, e.called() + " is covered by an overlay"};
        }
    }
    return {Outcome::Kind::Refused, driver_.lastFailure()};
}

HostConsole::Outcome HostConsole::pressReturn() {
    // The return key always reaches the field being edited; its screen may act on it itself and answer "no" to
    // the field's own ending (the rename's Done), which is no refusal. What counts is whether anything happened.
    const bool ignored = driver_.touchesIgnored();
    const std::string before = renderer_.render();
    const bool delivered = driver_.pressReturn();
    if (ignored || (!delivered && driver_.lastFailure().find(" refused return") == std::string::npos))
        return fromDriver(false, "", platform::UIElement::Kind::TextField);
    if (!interactive_) settle();
    if (renderer_.render() != before || driver_.touchesIgnored()) return {};
    return {Outcome::Kind::Said, "return does nothing on this screen"};
}

HostConsole::Control HostConsole::controlNamed(const std::string& what, platform::UIElement::Kind kind,
                                               const std::string& kindName) const {
    Control control;
    control.key = elementText(what);
    // While touches reach nothing the driver says so, whatever is named.
    if (!isNumber(what) || driver_.touchesIgnored()) {
        control.found = driver_.findControl(control.key, kind);
        return control;
    }
    const int number = elementNumber(what);
    for (const auto& e : driver_.elements()) {
        if (e.number != number) continue;
        if (e.kind == kind) {
            control.found = e;
        } else {
            const std::string shown = e.name.empty() ? "" : " (" + e.called() + ")";
            control.refusal = "element " + what + shown + " is not a " + kindName;
        }
        return control;
    }
    control.refusal = "no element numbered " + what;
    return control;
}

HostConsole::Outcome HostConsole::moveSlider(const std::string& rest) {
    std::string element, value;
    if (!splitLast(rest, &element, &value)) return {Outcome::Kind::Usage, usageOf("slider")};
    const Control control = controlNamed(element, platform::UIElement::Kind::Slider, "slider");
    if (control.refusal) return {Outcome::Kind::Refused, *control.refusal};
    const std::string named = isNumber(element) ? "" : element;
    // No slider to name (none by that name, one under an overlay, touches reaching nothing): the driver, which
    // looks for it as controlNamed() did, says why, and no value reaches any slider.
    if (!control.found || driver_.touchesIgnored()) return fromDriver(driver_.moveSlider(control.key, 0), named);
    const std::string slider = "the slider " + control.found->called();
    const auto number = parseDecimalNumber(value, std::numeric_limits<double>::lowest(),
                                           std::numeric_limits<double>::max());
    if (!number) return {Outcome::Kind::Refused, slider + " takes a number as its value, not \"" + value + "\""};
    // A finger cannot take the thumb past either end: a value outside the slider's range is no guess to make.
    if (const auto view = std::dynamic_pointer_cast<platform::Slider>(control.found->view);
        view && (*number < view->minimumValue() || *number > view->maximumValue())) {
        return {Outcome::Kind::Refused, slider + " takes " + formatBound(view->minimumValue()) + " to " +
                                            formatBound(view->maximumValue()) + ", not " + value};
    }
    return fromDriver(driver_.moveSlider(control.key, static_cast<float>(*number)), named);
}

HostConsole::Outcome HostConsole::pickSegment(const std::string& rest) {
    std::string element, value;
    if (!splitLast(rest, &element, &value)) return {Outcome::Kind::Usage, usageOf("segment")};
    const Control control =
        controlNamed(element, platform::UIElement::Kind::SegmentedControl, "segmented control");
    if (control.refusal) return {Outcome::Kind::Refused, *control.refusal};
    const std::string named = isNumber(element) ? "" : element;
    // As for a slider: without a control to name, the driver says why, and no index reaches any control.
    if (!control.found || driver_.touchesIgnored()) return fromDriver(driver_.pickSegment(control.key, 0), named);
    const std::string segments = "the segmented control " + control.found->called();
    const auto index = parseWholeNumber(value, std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max());
    if (!index) return {Outcome::Kind::Refused, segments + " takes a whole number as its index, not \"" + value + "\""};
    if (const auto view = std::dynamic_pointer_cast<platform::SegmentedControl>(control.found->view);
        view && view->numberOfSegments() > 0 && (*index < 0 || *index >= view->numberOfSegments())) {
        return {Outcome::Kind::Refused, segments + " takes 0 to " + std::to_string(view->numberOfSegments() - 1) +
                                            ", not " + value};
    }
    return fromDriver(driver_.pickSegment(control.key, *index), named);
}

HostConsole::Outcome HostConsole::toggleSwitch(const std::string& rest) {
    const Control control = controlNamed(rest, platform::UIElement::Kind::Switch, "switch");
    if (control.refusal) return {Outcome::Kind::Refused, *control.refusal};
    return fromDriver(driver_.toggleSwitch(control.key), isNumber(rest) ? "" : rest);
}

HostConsole::Outcome HostConsole::run(const std::string& command, const std::string& rest, const std::string& line) {
    const Outcome usage{Outcome::Kind::Usage, usageOf(command)};
    const bool noArgument = rest.empty();
    constexpr auto kField = platform::UIElement::Kind::TextField;
    constexpr auto kSearchField = platform::UIElement::Kind::SearchField;
    if (line == "cancel search" || line == "search cancel") return fromDriver(driver_.cancelSearch(), "", kSearchField);
    if (command == "tap") {
        if (noArgument) return usage;
        if (!isNumber(rest)) return fromDriver(driver_.tapText(rest), rest);
        const int number = elementNumber(rest);
        // A number past any screen's elements is refused as the driver refuses one past this screen's.
        if (number == std::numeric_limits<int>::max() && !driver_.touchesIgnored())
            return {Outcome::Kind::Refused, "no element numbered " + rest};
        return fromDriver(driver_.tap(number));
    }
    if (command == "back") return noArgument ? tapBack() : usage;
    if (command == "swipe") return rest == "back" || rest == "cancel" ? fromDriver(driver_.swipeBack(rest == "back")) : usage;
    // A keyboard types Unicode text: bytes that are no UTF-8 are no text to hand a field.
    if ((command == "type" || command == "search") && !noArgument && !isWellFormedUTF8(rest))
        return {Outcome::Kind::Refused, command + " takes UTF-8 text"};
    if (command == "type") return noArgument ? usage : fromDriver(driver_.typeText(rest), "", kField);
    if (command == "clear") return noArgument ? fromDriver(driver_.clearText(), "", kField) : usage;
    if (command == "return") return noArgument ? pressReturn() : usage;
    if (command == "search") return noArgument ? usage : fromDriver(driver_.search(rest), "", kSearchField);
    if (command == "switch") return noArgument ? usage : toggleSwitch(rest);
    if (command == "slider") return moveSlider(rest);
    if (command == "segment") return pickSegment(rest);
    if (command == "wait") return noArgument ? usage : wait(rest);
    const auto extra = std::find_if(extraCommands_.begin(), extraCommands_.end(),
                                    [&](const ExtraCommand& c) { return c.name == command; });
    if (extra == extraCommands_.end()) return {Outcome::Kind::Unknown, {}};
    if (noArgument && !extra->usage.empty()) return {Outcome::Kind::Usage, extra->usage};
    if (auto refusal = extra->run(rest)) return {Outcome::Kind::Refused, std::move(*refusal)};
    return {};
}

bool HostConsole::execute(const std::string& rawLine) {
    const std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#') return true;
    const auto blank = line.find(' ');
    // A bare number taps that element.
    const std::string command = isNumber(line) ? "tap" : line.substr(0, blank);
    const std::string rest = isNumber(line) ? line : blank == std::string::npos ? "" : trim(line.substr(blank + 1));

    // A command that takes nothing after it refuses more words, as every other command refuses what it does not
    // take: "quit now" does not quit.
    if ((command == "quit" || command == "exit" || command == "help" || command == "screen") && !rest.empty()) {
        out_ << "usage: " << usageOf(command) << '\n';
        return true;
    }
    if (command == "quit" || command == "exit") return false;
    if (command == "help") {
        out_ << help();
        for (const auto& extra : extraCommands_) out_ << "  " << extra.helpLine << '\n';
        return true;
    }
    if (command == "screen") {
        settle();
        render(true);
        return true;
    }
    const Outcome outcome = run(command, rest, line);
    switch (outcome.kind) {
        case Outcome::Kind::Unknown:
            out_ << "unknown command: " << escapeWithinLine(line) << " (help lists the commands)\n";
            return true;
        case Outcome::Kind::Usage:
            out_ << "usage: " << outcome.text << '\n';
            return true;
        case Outcome::Kind::Refused:
            out_ << "refused: " << escapeWithinLine(outcome.text) << '\n';
            break;
        case Outcome::Kind::Said:
            out_ << outcome.text << '\n';
            break;
        case Outcome::Kind::Done:
            break;
    }
    if (!interactive_) {
        settle();
        render();
    }
    return true;
}

bool HostConsole::executeReporting(const std::string& line) {
    bool goOn = true;
    try {
        goOn = execute(line);
    } catch (const std::exception& e) {
        // The screens stay as they are; the user sees what went wrong and goes on.
        out_ << "error: " << escapeWithinLine(e.what()) << '\n';
    }
    if (interactive_ && goOn) promptDue_ = true;  // drawn once what the command set off has settled
    return goOn;
}

void HostConsole::addCommand(std::string name, std::string helpLine, CommandRun run, std::string usage) {
    extraCommands_.push_back({std::move(name), std::move(helpLine), std::move(run), std::move(usage)});
}

int HostConsole::runScript(std::istream& in) {
    if (!executeReporting("screen")) return 0;
    std::string line;
    while (std::getline(in, line)) {
        const std::string command = trim(line);
        if (command.empty() || command[0] == '#') continue;
        out_ << "> " << escapeWithinLine(command) << '\n';
        if (!executeReporting(command)) break;
    }
    return 0;
}

// The lines the reader thread has read and the console has not taken yet, and (keys read from a terminal) the
// line being typed.
struct HostConsole::Input {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::string typed;
    bool ended = false;  // the input has ended: no line follows those held
    bool terminalEchoes = false;  // the terminal shows each line as typed, and its end
    bool ready() {
        std::lock_guard lock(mutex);
        return ended || !lines.empty();
    }
    /// The first line not taken yet, with `shown` set to whether a writer showed it as the prompt's answer (the
    /// caller writes it otherwise). The text typed for the next prompt then waits for that prompt.
    std::optional<std::string> take(bool* shown) {
        std::lock_guard lock(mutex);
        if (lines.empty()) return std::nullopt;
        auto line = std::move(lines.front());
        lines.pop_front();
        *shown = terminalEchoes || answerPrompt(line);
        setPromptInput(lines.empty() ? typed : lines.front());
        return line;
    }
};

namespace {

// The terminal the console reads keys from, one at a time and not echoed (the console shows what is typed, after
// its prompt), and as it was again when the console is done or the process is stopped or ended by a signal.
class TerminalKeys {
public:
    explicit TerminalKeys(int fd) {
        if (::tcgetattr(fd, &saved_) != 0) return;
        keys_ = saved_;
        keys_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keys_.c_cc[VMIN] = 1;
        keys_.c_cc[VTIME] = 0;
        fd_ = fd;
        active_ = this;
        if (::tcsetattr(fd, TCSANOW, &keys_) != 0) {
            active_ = nullptr;
            fd_ = -1;
            return;
        }
        struct sigaction action {};
        action.sa_handler = onSignal;
        action.sa_flags = SA_RESTART;
        ::sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
    }
    ~TerminalKeys() {
        if (fd_ < 0) return;
        for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
        ::tcsetattr(fd_, TCSANOW, &saved_);
        active_ = nullptr;
    }
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;
    bool active() const { return fd_ >= 0; }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
    // The terminal as it was, then the signal's own action; after a stop, keys one at a time again.
    static void onSignal(int signal) {
        const int savedErrno = errno;
        TerminalKeys* keys = active_;
        if (keys) ::tcsetattr(keys->fd_, TCSANOW, &keys->saved_);
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
        sigset_t just;
        ::sigemptyset(&just);
        ::sigaddset(&just, signal);
        ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
        ::raise(signal);
        if (signal == SIGTSTP && keys) {  // continued
            action.sa_handler = onSignal;
            action.sa_flags = SA_RESTART;
            ::sigaction(SIGTSTP, &action, nullptr);
            ::tcsetattr(keys->fd_, TCSANOW, &keys->keys_);
        }
        errno = savedErrno;
    }

    static inline TerminalKeys* active_ = nullptr;
    int fd_ = -1;
    termios saved_{};
    termios keys_{};
    struct sigaction previous_[std::size(kSignals)] {};
};

// The keys of a line being typed: text, erase (one character, a word, the line), Enter, and ^D on an empty line
// for the end of the input. The keys of arrows and other function keys are left out; ^V takes the next key as it
// is.
class LineKeys {
public:
    /// Takes one byte; answers true when it ended the input.
    bool take(unsigned char byte, std::string& typed, std::deque<std::string>& lines) {
        if (literal_) {
            literal_ = false;
            typed += static_cast<char>(byte);
            return false;
        }
        if (escape_ != Escape::None) {
            if (escape_ == Escape::Started) {
                escape_ = byte == '[' || byte == 'O' ? Escape::Sequence : Escape::None;
                if (escape_ == Escape::None && byte >= 0x20 && byte != 0x7F) typed += static_cast<char>(byte);
            } else if (byte >= 0x40 && byte <= 0x7E) {
                escape_ = Escape::None;
            }
            return false;
        }
        const bool afterReturn = std::exchange(afterReturn_, byte == '\r');
        switch (byte) {
            case '\n':
                if (afterReturn) return false;  // the second half of a CR LF (pasted text)
                [[fallthrough]];
            case '\r':
                lines.push_back(std::move(typed));
                typed.clear();
                return false;
            case 0x7F:
            case '\b':
                while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80) typed.pop_back();
                if (!typed.empty()) typed.pop_back();
                return false;
            case 0x17:  // ^W: the word before
                while (!typed.empty() && typed.back() == ' ') typed.pop_back();
                while (!typed.empty() && typed.back() != ' ') typed.pop_back();
                return false;
            case 0x15:  // ^U: the whole line
                typed.clear();
                return false;
            case 0x16:  // ^V
                literal_ = true;
                return false;
            case 0x04:  // ^D
                return typed.empty() && lines.empty();
            case 0x1B:
                escape_ = Escape::Started;
                return false;
            default:
                typed += static_cast<char>(byte);
                return false;
        }
    }

private:
    enum class Escape { None, Started, Sequence };
    Escape escape_ = Escape::None;
    bool literal_ = false;
    bool afterReturn_ = false;
};

}  // namespace

void HostConsole::answer(const std::string& line) {
    out_ << line << '\n' << std::flush;
}

int HostConsole::runInteractive(std::istream& in) {
    // A reader thread hands each line over and wakes the main run loop, which meanwhile sleeps until there is
    // work: answers from the gateway and timers keep arriving while the user thinks. A line is taken once the
    // command before it is done and its prompt drawn (a "wait" holds the next one back), and shown as that
    // prompt's answer: lines pasted or typed ahead wait for their own prompts.
    //
    // Standard input on a terminal is read key by key: the console shows what is typed after its prompt, and
    // draws it again below a line that comes meanwhile. Elsewhere (a pipe) lines are read as they come.
    // (With the output elsewhere, the terminal shows what is typed itself, and the output gets each line after
    // its prompt as from a pipe.)
    std::optional<TerminalKeys> keys;
    const bool onTerminal = &in == &std::cin && ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
    if (onTerminal) {
        keys.emplace(STDIN_FILENO);
        keysFromTerminal_ = keys->active();
    }
    // A terminal whose keys cannot be taken one at a time shows each line, and its end, itself.
    const bool terminalEchoes = onTerminal && !keysFromTerminal_;
    setPromptTakenDownHandler([] { platform::RunLoop::wakeUp(); });
    beginInteractive();
    auto input = std::make_shared<Input>();
    input->terminalEchoes = terminalEchoes;
    bool quit = false;
    std::thread reader;
    if (keysFromTerminal_) {
        reader = std::thread([input] {
            LineKeys lineKeys;
            char bytes[256];
            for (;;) {
                const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
                if (got < 0 && errno == EINTR) continue;
                bool ended = got <= 0;
                bool lineCame = false;
                {
                    std::lock_guard lock(input->mutex);
                    const std::size_t before = input->lines.size();
                    for (ssize_t i = 0; i < got && !ended; ++i)
                        ended = lineKeys.take(static_cast<unsigned char>(bytes[i]), input->typed, input->lines);
                    lineCame = input->lines.size() != before;
                    if (ended) input->ended = true;
                    // What the next prompt's answer reads so far.
                    setPromptInput(input->lines.empty() ? input->typed : input->lines.front());
                }
                if (ended || lineCame) platform::RunLoop::wakeUp();
                if (ended) return;
            }
        });
    } else {
        reader = std::thread([input, &in, terminalEchoes] {
            std::string line;
            while (std::getline(in, line)) {
                if (terminalEchoes) promptAnswered();  // the terminal showed the line and its Enter
                {
                    std::lock_guard lock(input->mutex);
                    input->lines.push_back(std::move(line));
                }
                platform::RunLoop::wakeUp();
            }
            {
                std::lock_guard lock(input->mutex);
                input->ended = true;
            }
            platform::RunLoop::wakeUp();
        });
    }
    for (;;) {
        platform::RunLoop::runUntil([&] { return !promptDue_ && input->ready(); }, platform::RunLoop::kForever,
                                    [this] { showSettled(); });
        bool shown = false;
        const auto line = input->take(&shown);
        if (!line) break;
        if (!shown) answer(*line);
        if (!executeReporting(*line)) {
            quit = true;
            break;
        }
    }
    setPromptTakenDownHandler(nullptr);
    // A "quit" before the input ended leaves the reader waiting for a line that never comes; the process ends
    // here.
    bool ended = false;
    {
        std::lock_guard lock(input->mutex);
        ended = input->ended;
    }
    if (ended) {
        reader.join();
    } else {
        reader.detach();
    }
    if (!quit) {
        promptAnswered();
        out_ << '\n' << std::flush;  // ends the prompt's line
    }
    keysFromTerminal_ = false;
    return 0;
}

}  // namespace kestrune::host
