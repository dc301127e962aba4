#include "HostConsole.h"

#include <algorithm>
#include <atomic>

#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>

#include "platform/foundation/Activity.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"

#include "HostKeys.h"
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
// How often a console that waits for a search's list to land looks again.
constexpr platform::TimeInterval kSearchLookAgain = 0.02;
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
           "  Row text | detail       a row, its texts parted by |;  > it leads on;  checked: ticked;  *: selected\n"
           "  | Text                  a label's line: every line of a label begins with |, and so does every\n"
           "                          further line of a row's or another element's text\n"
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
    if (searchSince_) {
        if (!platform::activity::isIdle() && now - *searchSince_ < kLongestUndrawnTransition) {
            // Looked at again shortly: the work that lands posts to the main queue, but may still count as busy
            // when the main thread gets to it.
            platform::Clock::scheduleAfter(kSearchLookAgain, [] { platform::RunLoop::wakeUp(); });
            return false;
        }
        searchSince_.reset();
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
    // The return key always reaches the field being edited. Where its screen takes it (the rename's Done: the
    // screen answers no to the field's own ending and acts itself, whether or not it then accepts the name), that
    // is all. Elsewhere (a search field's Search key, a field whose ending nothing hears) what counts is whether
    // anything happened.
    const bool ignored = driver_.touchesIgnored();
    const std::string before = renderer_.render();
    const bool delivered = driver_.pressReturn();
    if (driver_.returnTaken()) return {};
    if (ignored || !delivered) return fromDriver(false, "", platform::UIElement::Kind::TextField);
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
    // What the keyboard types into a search field, or clears from it, changes the search as "search" does.
    const auto keyboardField =
        interactive_ && (command == "type" || command == "clear") ? driver_.keyboardField() : std::nullopt;
    const bool changesSearch = command == "search" || line == "cancel search" ||
                               (keyboardField && keyboardField->kind == platform::UIElement::Kind::SearchField);
    const Outcome outcome = run(command, rest, line);
    // The list a search filters is built off the main thread and lands after the field has changed: the screen
    // is drawn once, with it.
    if (interactive_ && outcome.kind == Outcome::Kind::Done && changesSearch) searchSince_ = platform::Clock::now();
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

void HostConsole::setEnding(std::function<void()> end, std::function<bool()> ended) {
    end_ = std::move(end);
    ended_ = std::move(ended);
}

void HostConsole::endTheHost() {
    if (!end_) return;
    try {
        end_();
        if (ended_ && env_) {
            env_->runUntilAdvancing(ended_, kLongestEnding, kLongestEnding);
        } else if (ended_) {
            platform::RunLoop::runUntil(ended_, kLongestEnding);
        }
    } catch (const std::exception& e) {
        out_ << "error: " << escapeWithinLine(e.what()) << '\n';
    }
    out_ << std::flush;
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
    endTheHost();
    return 0;
}

void HostConsole::answer(const std::string& line) {
    out_ << escapeWithinLine(line) << '\n' << std::flush;
}

int HostConsole::runInteractive(std::istream& in) {
    // A reader thread hands each line over and wakes the main run loop, which meanwhile sleeps until there is
    // work: answers from the gateway and timers keep arriving while the user thinks. A line is taken once the
    // command before it is done and its prompt drawn (a "wait" holds the next one back), and shown as that
    // prompt's answer: lines pasted or typed ahead wait for their own prompts. On a terminal the input shows what
    // is typed after the prompt, and again below a line that comes meanwhile (HostKeys.h).
    ConsoleInput input(in);
    setPromptTakenDownHandler([] { platform::RunLoop::wakeUp(); });
    beginInteractive();
    bool quit = false;
    for (;;) {
        platform::RunLoop::runUntil([&] { return !promptDue_ && input.ready(); }, platform::RunLoop::kForever,
                                    [this] { showSettled(); });
        bool shown = false;
        const auto line = input.take(&shown);
        if (!line) break;
        if (!shown) answer(*line);
        if (!executeReporting(*line)) {
            quit = true;
            break;
        }
    }
    setPromptTakenDownHandler(nullptr);
    if (!quit) {
        promptAnswered();
        out_ << '\n' << std::flush;  // ends the prompt's line
    }
    endTheHost();
    return 0;
}

}  // namespace kestrune::host
