#include "HostConsole.h"

#include <algorithm>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TaskEnvironment.h"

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

}  // namespace

HostConsole::HostConsole(std::ostream& out, platform::TaskEnvironment* env) : out_(out), env_(env) {}

std::string HostConsole::help() {
    return "Commands:\n"
           "  tap N | N | tap TEXT    tap the element numbered N, or a button, row or bar item by its text\n"
           "  back                    the Back the screen shows;  swipe back | swipe cancel: the back swipe\n"
           "  type TEXT | clear | return        in the text field being edited (or the first one)\n"
           "  search TEXT | cancel search\n"
           "  switch N|TEXT | slider N|TEXT VALUE | segment N|TEXT INDEX   (TEXT: its own, or its row's)\n"
           "  wait SECONDS            let time pass\n"
           "  screen                  draw the screen again;  help;  quit\n";
}

void HostConsole::settle() {
    if (env_) {
        env_->runUntilIdle();
    } else {
        platform::RunLoop::runUntil([] { return false; }, 0.05);
    }
}

bool HostConsole::wait(double seconds) {
    if (seconds < 0 || seconds > 24 * 3600) return false;
    if (env_) {
        env_->fastForwardBy(seconds);
    } else {
        platform::RunLoop::runUntil([] { return false; }, seconds);
    }
    return true;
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

bool HostConsole::execute(const std::string& rawLine) {
    const std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#') return true;
    const auto blank = line.find(' ');
    // A bare number taps that element.
    const std::string command = isNumber(line) ? "tap" : line.substr(0, blank);
    const std::string rest = isNumber(line) ? line : blank == std::string::npos ? "" : trim(line.substr(blank + 1));

    // An element given by number is found by its number; by text, by its title, row text or bar item.
    auto elementText = [&](const std::string& what) -> std::string {
        if (!isNumber(what)) return what;
        const int number = std::atoi(what.c_str());
        for (const auto& e : driver_.elements())
            if (e.number == number) return e.accessibilityId.empty() ? e.text : e.accessibilityId;
        return what;
    };

    bool delivered = true;
    bool known = true;
    std::string failure;  // why an own command of the host was refused
    if (command == "quit" || command == "exit") {
        return false;
    } else if (command == "help") {
        out_ << help();
        for (const auto& extra : extraCommands_) out_ << "  " << extra.helpLine << '\n';
        return true;
    } else if (command == "screen") {
        settle();
        render(true);
        return true;
    } else if (command == "tap" && !rest.empty()) {
        if (isNumber(rest)) {
            delivered = driver_.tap(std::atoi(rest.c_str()));
        } else {
            delivered = driver_.tapText(rest);
        }
    } else if (command == "back" && rest.empty()) {
        delivered = driver_.tapBack();
    } else if (command == "swipe" && (rest == "back" || rest == "cancel")) {
        delivered = driver_.swipeBack(rest == "back");
    } else if (command == "type") {
        delivered = driver_.typeText(rest);
    } else if (command == "clear") {
        delivered = driver_.clearText();
    } else if (command == "return") {
        delivered = driver_.pressReturn();
    } else if (command == "search" && rest != "cancel") {
        delivered = driver_.search(rest);
    } else if (line == "cancel search" || line == "search cancel") {
        delivered = driver_.cancelSearch();
    } else if (command == "switch" && !rest.empty()) {
        delivered = driver_.toggleSwitch(elementText(rest));
    } else if (command == "slider" || command == "segment") {
        std::string element, value;
        if (!splitLast(rest, &element, &value)) {
            known = false;
        } else if (command == "slider") {
            delivered = driver_.moveSlider(elementText(element), std::strtof(value.c_str(), nullptr));
        } else {
            delivered = driver_.pickSegment(elementText(element), std::atoll(value.c_str()));
        }
    } else if (command == "wait") {
        char* end = nullptr;
        const double seconds = std::strtod(rest.c_str(), &end);
        if (rest.empty() || end == nullptr || *end != '\0' || !wait(seconds)) known = false;
    } else if (auto extra = std::find_if(extraCommands_.begin(), extraCommands_.end(),
                                         [&](const ExtraCommand& c) { return c.name == command; });
               extra != extraCommands_.end()) {
        delivered = extra->run(rest);
        if (!delivered) failure = "nothing to " + command;
    } else {
        known = false;
    }
    if (!known) {
        out_ << "unknown command: " << line << " (help lists the commands)\n";
        return true;
    }
    if (!delivered) out_ << "refused: " << (failure.empty() ? driver_.lastFailure() : failure) << '\n';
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

void HostConsole::addCommand(std::string name, std::string helpLine, std::function<bool(const std::string&)> run) {
    extraCommands_.push_back({std::move(name), std::move(helpLine), std::move(run)});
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
