/*
 * Turns the golden list of screens into the line-based text the crawler writes, and reads that
 * text back into SweepScreen values. Each screen begins with a "screen" line naming its flow and
 * scenario. Its "key", "road" and "action" lines follow, and each of them attaches to the last
 * screen read. Commands inside a road or an action are joined by " | ", and an action's outcome
 * follows " => ". The helpers map action kinds and flows to their names and back, and throw on a
 * name they do not know.
 */
#include "sweep/SweepScreensText.h"

#include <sstream>
#include <stdexcept>

namespace sweep {
namespace {

const char* kindName(ActionKind kind) {
    switch (kind) {
        case ActionKind::Opens: return "opens";
        case ActionKind::Returns: return "returns";
        case ActionKind::Stays: return "stays";
        case ActionKind::Waits: return "waits";
    }
    return "?";
}

// The inverse of kindName, found by trying each kind in turn; an unknown word throws.
ActionKind kindNamed(const std::string& name) {
    for (auto kind : {ActionKind::Opens, ActionKind::Returns, ActionKind::Stays, ActionKind::Waits})
        if (name == kindName(kind)) return kind;
    throw std::runtime_error("no action kind " + name);
}

std::string joined(const std::vector<std::string>& commands) {
    std::string out;
    for (const auto& c : commands) out += (out.empty() ? "" : " | ") + c;
    return out;
}

// Splits at each " | " and always returns at least one element, so parts.front() in
// screensFromText exists; text with no bar comes back whole.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto bar = text.find(" | ", start);
        out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 3;
    }
    return out;
}

// Matches against flowName over allFlows(), so only flows in that list can be read back; an
// unknown name throws.
Flow flowNamed(const std::string& name) {
    for (auto flow : allFlows())
        if (name == flowName(flow)) return flow;
    throw std::runtime_error("no flow " + name);
}

}  // namespace

std::string screensToText(const std::vector<SweepScreen>& screens) {
    std::ostringstream out;
    for (const auto& screen : screens) {
        out << "screen " << flowName(screen.flow) << ' ' << screen.scenario << '\n';
        out << "key " << screen.key << '\n';
        out << "road " << joined(screen.road) << '\n';
        for (const auto& action : screen.actions)
            out << "action " << kindName(action.kind) << (action.tap ? " tap" : "") << " | "
                << joined(action.commands) << " => " << action.outcome << '\n';
    }
    return out.str();
}

std::vector<SweepScreen> screensFromText(const std::string& text) {
    std::vector<SweepScreen> screens;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Empty lines and lines starting with '#' are skipped.
        if (line.empty() || line[0] == '#') continue;
        const auto blank = line.find(' ');
        const std::string word = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (word == "screen") {
            SweepScreen screen;
            const auto space = rest.find(' ');
            screen.flow = flowNamed(rest.substr(0, space));
            screen.scenario = rest.substr(space + 1);
            screens.push_back(screen);
            continue;
        }
        // key, road and action lines fill in the last screen read, so the text must start with a
        // screen line.
        if (screens.empty()) throw std::runtime_error("a line before the first screen: " + line);
        auto& screen = screens.back();
        if (word == "key") {
            screen.key = rest;
        } else if (word == "road") {
            screen.road = split(rest);
        } else if (word == "action") {
            // e.g. "returns tap | tap Back => HostHomeScreen" splits into "returns tap" and "tap
            // Back", giving kind returns, tap true, commands {"tap Back"} and outcome
            // "HostHomeScreen"; without " => " the whole rest is split and the outcome stays
            // empty.
            const auto arrow = rest.find(" => ");
            const auto parts = split(rest.substr(0, arrow));
            SweepAction action;
            std::istringstream head(parts.front());
            std::string kind, tap;
            head >> kind >> tap;
            action.kind = kindNamed(kind);
            action.tap = tap == "tap";
            action.commands.assign(parts.begin() + 1, parts.end());
            action.outcome = arrow == std::string::npos ? "" : rest.substr(arrow + 4);
            screen.actions.push_back(action);
        } else {
            throw std::runtime_error("unknown line: " + line);
        }
    }
    return screens;
}

}  // namespace sweep
