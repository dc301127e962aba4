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

bool isNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 9;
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

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// When `after` differs from `before` in one line only (a percent, a count), that line.
std::optional<std::string> onlyChangedLine(const std::string& before, const std::string& after) {
    const auto was = linesOf(before);
    const auto now = linesOf(after);
    if (was.size() != now.size() || was.empty()) return std::nullopt;
    std::optional<std::string> changed;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (was[i] == now[i]) continue;
        if (changed) return std::nullopt;
        changed = now[i];
    }
    return changed;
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
        {"wait", "wait SECONDS (0 to 86400)"},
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
           "  disabled                after an element: it takes no tap\n"
           "  ~~ touches ignored ~~   the app takes no touch now (a screen still moving in or out): a tap is refused.\n"
           "                          In a script, put a wait after a tap that opens or closes a screen (wait 1).\n"
           "Commands:\n"
           "  tap N | N | tap TEXT    tap the element numbered N, or a button, row or bar item by its text\n"
           "  back                    the Back the screen shows;  swipe back | swipe cancel: the back swipe\n"
           "  type TEXT | clear | return        in the text field being edited (or the first one)\n"
           "  search TEXT | cancel search\n"
           "  switch N|TEXT | slider N|TEXT VALUE | segment N|TEXT INDEX   (TEXT: its own, or its row's)\n"
           "  wait SECONDS            let time pass (0 to 86400), the console waiting with it\n"
           "  screen                  draw the screen again;  help;  quit | exit\n";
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
    if (platform::Application::shared().isIgnoringInteractionEvents()) {
        // A transition: the screen it ends on is drawn, not each step on the way, unless it lasts.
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
        const auto changed = onlyChangedLine(shown_, text);
        out_ << (changed ? *changed + '\n' : text);
        shown_ = std::move(text);
    }
    if (promptDue_) {
        promptDue_ = false;
        drew = true;
        out_ << "> ";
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
    const int number = std::atoi(what.c_str());
    for (const auto& e : driver_.elements())
        if (e.number == number) return e.accessibilityId.empty() ? e.text : e.accessibilityId;
    return what;
}

HostConsole::Outcome HostConsole::fromDriver(bool delivered) const {
    if (delivered) return {};
    return {Outcome::Kind::Refused, driver_.lastFailure()};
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
    const int number = std::atoi(what.c_str());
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
    const auto number = parseDecimalNumber(value, std::numeric_limits<double>::lowest(),
                                           std::numeric_limits<double>::max());
    if (!number) return {Outcome::Kind::Refused, "slider takes a number as its value, not \"" + value + "\""};
    const Control control = controlNamed(element, platform::UIElement::Kind::Slider, "slider");
    if (control.refusal) return {Outcome::Kind::Refused, *control.refusal};
    // A finger cannot take the thumb past either end: a value outside the slider's range is no guess to make.
    if (control.found) {
        if (const auto slider = std::dynamic_pointer_cast<platform::Slider>(control.found->view);
            slider && (*number < slider->minimumValue() || *number > slider->maximumValue())) {
            return {Outcome::Kind::Refused, "the slider " + control.found->called() + " takes " +
                                                formatBound(slider->minimumValue()) + " to " +
                                                formatBound(slider->maximumValue()) + ", not " + value};
        }
    }
    return fromDriver(driver_.moveSlider(control.key, static_cast<float>(*number)));
}

HostConsole::Outcome HostConsole::pickSegment(const std::string& rest) {
    std::string element, value;
    if (!splitLast(rest, &element, &value)) return {Outcome::Kind::Usage, usageOf("segment")};
    const auto index = parseWholeNumber(value, std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max());
    if (!index) return {Outcome::Kind::Refused, "segment takes a whole number as its index, not \"" + value + "\""};
    const Control control =
        controlNamed(element, platform::UIElement::Kind::SegmentedControl, "segmented control");
    if (control.refusal) return {Outcome::Kind::Refused, *control.refusal};
    if (control.found) {
        if (const auto segments = std::dynamic_pointer_cast<platform::SegmentedControl>(control.found->view);
            segments && segments->numberOfSegments() > 0 &&
            (*index < 0 || *index >= segments->numberOfSegments())) {
            return {Outcome::Kind::Refused, "the segmented control " + control.found->called() + " takes 0 to " +
                                                std::to_string(segments->numberOfSegments() - 1) + ", not " + value};
        }
    }
    return fromDriver(driver_.pickSegment(control.key, *index));
}

HostConsole::Outcome HostConsole::toggleSwitch(const std::string& rest) {
    const Control control = controlNamed(rest, platform::UIElement::Kind::Switch, "switch");
    if (control.refusal) return {Outcome::Kind::Refused, *control.refusal};
    return fromDriver(driver_.toggleSwitch(control.key));
}

HostConsole::Outcome HostConsole::run(const std::string& command, const std::string& rest, const std::string& line) {
    const Outcome usage{Outcome::Kind::Usage, usageOf(command)};
    const bool noArgument = rest.empty();
    if (line == "cancel search" || line == "search cancel") return fromDriver(driver_.cancelSearch());
    if (command == "tap") {
        if (noArgument) return usage;
        return fromDriver(isNumber(rest) ? driver_.tap(std::atoi(rest.c_str())) : driver_.tapText(rest));
    }
    if (command == "back") return noArgument ? fromDriver(driver_.tapBack()) : usage;
    if (command == "swipe") return rest == "back" || rest == "cancel" ? fromDriver(driver_.swipeBack(rest == "back")) : usage;
    // A keyboard types Unicode text: bytes that are no UTF-8 are no text to hand a field.
    if ((command == "type" || command == "search") && !noArgument && !isWellFormedUTF8(rest))
        return {Outcome::Kind::Refused, command + " takes UTF-8 text"};
    if (command == "type") return noArgument ? usage : fromDriver(driver_.typeText(rest));
    if (command == "clear") return noArgument ? fromDriver(driver_.clearText()) : usage;
    if (command == "return") return noArgument ? fromDriver(driver_.pressReturn()) : usage;
    if (command == "search") return noArgument ? usage : fromDriver(driver_.search(rest));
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

// The lines the reader thread has read and the console has not taken yet.
struct HostConsole::Input {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;  // the input has ended: no line follows those held
    bool ready() {
        std::lock_guard lock(mutex);
        return ended || !lines.empty();
    }
    std::optional<std::string> take() {
        std::lock_guard lock(mutex);
        if (lines.empty()) return std::nullopt;
        auto line = std::move(lines.front());
        lines.pop_front();
        return line;
    }
};

int HostConsole::runInteractive(std::istream& in) {
    // A reader thread hands each line over and wakes the main run loop, which meanwhile sleeps until there is
    // work: answers from the gateway and timers keep arriving while the user thinks. A line is taken once the
    // command before it is done (a "wait" holds the next one back).
    beginInteractive();
    auto input = std::make_shared<Input>();
    std::thread reader([input, &in] {
        std::string line;
        while (std::getline(in, line)) {
            promptAnswered();  // the user's Enter has ended the prompt's line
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
    for (;;) {
        platform::RunLoop::runUntil([&] { return input->ready(); }, platform::RunLoop::kForever,
                                    [this] { showSettled(); });
        const auto line = input->take();
        if (!line || !executeReporting(*line)) break;
    }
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
    promptAnswered();
    out_ << '\n' << std::flush;  // ends the prompt's line
    return 0;
}

}  // namespace kestrune::host
