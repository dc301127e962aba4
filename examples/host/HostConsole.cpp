#include "HostConsole.h"

#include <algorithm>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <limits>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TaskEnvironment.h"
#include "platform/ui/Control.h"

#include "HostNumbers.h"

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

// A control as a refusal names it: as the screen shows it ("Light brightness", the row's text for a control in a
// row), else by its number.
std::string called(const platform::UIElement& e) {
    return e.name.empty() ? "[" + std::to_string(e.number) + "]" : "\"" + e.name + "\"";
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
           "  wait SECONDS            let time pass (0 to 86400)\n"
           "  screen                  draw the screen again;  help;  quit | exit\n";
}

void HostConsole::settle() {
    if (env_) {
        env_->runUntilIdle();
    } else {
        platform::RunLoop::runUntil([] { return false; }, 0.05);
    }
}

HostConsole::Outcome HostConsole::wait(const std::string& rest) {
    const auto seconds = parseDecimalNumber(rest, 0, kLongestWait);
    if (!seconds)
        return {Outcome::Kind::Refused, "wait takes a number of seconds from 0 to 86400, not \"" + rest + "\""};
    if (env_) {
        env_->fastForwardBy(*seconds);
    } else {
        platform::RunLoop::runUntil([] { return false; }, *seconds);
    }
    return {};
}

void HostConsole::render(bool force) {
    std::string text;
    if (force) {
        text = renderer_.render();
        renderer_.renderIfChanged(text);  // remember it as shown
        out_ << text;
        return;
    }
    if (renderer_.renderIfChanged(text)) out_ << text;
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
            const std::string shown = e.name.empty() ? "" : " (" + called(e) + ")";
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
            return {Outcome::Kind::Refused, "the slider " + called(*control.found) + " takes " +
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
            return {Outcome::Kind::Refused, "the segmented control " + called(*control.found) + " takes 0 to " +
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
            out_ << "unknown command: " << line << " (help lists the commands)\n";
            return true;
        case Outcome::Kind::Usage:
            out_ << "usage: " << outcome.text << '\n';
            return true;
        case Outcome::Kind::Refused:
            out_ << "refused: " << outcome.text << '\n';
            break;
        case Outcome::Kind::Done:
            break;
    }
    settle();
    render();
    return true;
}

bool HostConsole::redrawIfChanged() {
    std::string text;
    if (!renderer_.renderIfChanged(text)) return false;
    out_ << text << "> " << std::flush;
    return true;
}

bool HostConsole::executeReporting(const std::string& line) {
    try {
        return execute(line);
    } catch (const std::exception& e) {
        // The screens stay as they are; the user sees what went wrong and goes on.
        out_ << "error: " << e.what() << '\n';
        return true;
    }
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
        out_ << "> " << command << '\n';
        if (!executeReporting(command)) break;
    }
    return 0;
}

int HostConsole::runInteractive(std::istream& in) {
    // A reader thread hands each line to the main queue; the main run loop turns meanwhile, so answers
    // from the gateway and timers keep arriving while the user thinks.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    render(true);
    out_ << "(help lists the commands)\n> " << std::flush;
    std::thread reader([this, &in, finished] {
        std::string line;
        while (!*finished && std::getline(in, line)) {
            platform::DispatchQueue::main()->async([this, line, finished] {
                if (*finished) return;
                if (!executeReporting(line)) {
                    *finished = true;
                    return;
                }
                out_ << "> " << std::flush;
            });
        }
        *finished = true;
    });
    while (!*finished) {
        platform::RunLoop::runUntil([&] { return finished->load(); }, 0.1);
        // What changed after a command (an answer, a timer, the end of a transition) shows once the run loop
        // has nothing left to do.
        if (!*finished && platform::MainQueue::shared().empty()) redrawIfChanged();
    }
    reader.detach();  // it may still wait for a line that never comes; the process ends here
    out_ << '\n';
    return 0;
}

}  // namespace kestrune::host
