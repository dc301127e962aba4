#include "sweep/SweepCases.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "sweep/SweepBuild.h"
#include "sweep/SweepCrawler.h"

namespace sweep {

const char* interruptionName(Interruption interruption) {
    switch (interruption) {
        case Interruption::SwipeOnArrival: return "SwipeCancelOnArrival";
        case Interruption::CancelAfter: return "CancelAfter";
        case Interruption::DoubleTap: return "DoubleTap";
        case Interruption::LeaveWhileWorking: return "LeaveWhileWorking";
        case Interruption::ConfirmTwice: return "ConfirmTwice";
        case Interruption::LaunchOver: return "LaunchOver";
        case Interruption::LeaveUnderQuestion: return "LeaveUnderQuestion";
        case Interruption::AskerTakenAway: return "AskerTakenAway";
        case Interruption::LaunchDuringBack: return "LaunchDuringBack";
        case Interruption::LaunchDuringTeardown: return "LaunchDuringTeardown";
        case Interruption::LaunchOverChange: return "LaunchOverChange";
        case Interruption::LaunchOverQuestion: return "LaunchOverQuestion";
        case Interruption::LaunchThenOlderWorks: return "LaunchThenOlderWorks";
    }
    return "?";
}

const char* moodName(GatewayMood mood) {
    switch (mood) {
        case GatewayMood::Answering: return "Answering";
        case GatewayMood::Failing: return "Failing";
        case GatewayMood::Slow: return "Slow";
        case GatewayMood::Hanging: return "Hanging";
    }
    return "?";
}

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

namespace {

/// Words of `text` run together, each capitalised, letters and digits only, at most `limit` characters.
std::string camel(const std::string& text, std::size_t limit) {
    std::string out;
    bool upper = true;
    for (unsigned char ch : text) {
        if (std::isalnum(ch)) {
            out.push_back(upper ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch));
            upper = false;
        } else {
            upper = true;
        }
        if (out.size() >= limit) break;
    }
    return out;
}

/// "KSDeviceDetailsViewController" -> "DeviceDetails".
std::string className(const std::string& debugName) {
    std::string name = debugName;
    if (name.rfind("KS", 0) == 0) name = name.substr(2);
    for (const char* suffix : {"ViewController", "Controller", "Container"}) {
        const std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
            name.resize(name.size() - s.size());
            break;
        }
    }
    return name;
}

/// The titles of a key: "chain \"title\" \"text\"" -> {title, text}.
std::vector<std::string> quoted(const std::string& key) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = key.find(" \"", at)) != std::string::npos) {
        const auto end = key.find('"', at + 2);
        if (end == std::string::npos) break;
        out.push_back(key.substr(at + 2, end - at - 2));
        at = end + 1;
    }
    return out;
}

std::string screenName(const SweepScreen& screen, bool withText) {
    const std::string kind = screenKind(screen.key);
    const auto slash = kind.rfind('/');
    std::string leaf = kind.substr(slash == std::string::npos ? 0 : slash + 1);
    if (leaf.rfind("overlay ", 0) == 0) leaf = leaf.substr(8);
    const auto titles = quoted(screen.key);
    std::string name = camel(className(leaf), 24);
    if (!titles.empty()) name += camel(titles[0], 20);
    if (withText && titles.size() > 1) name += camel(titles[1], 20);
    return name;
}

std::string actionName(const SweepAction& action) {
    const std::string& last = action.commands.back();
    std::string name;
    if (last == "back") {
        name = "BackButton";
    } else if (last == "swipe back") {
        name = "SwipeBack";
    } else if (last.rfind("tap ", 0) == 0) {
        const std::string what = last.substr(4);
        name = what.find_first_not_of("0123456789") == std::string::npos ? "Element" + what : camel(what, 24);
    } else {
        name = camel(last, 24);
    }
    if (action.commands.size() > 1) name = "Named" + name;
    return name;
}

std::string waitName(double seconds) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%gs", seconds);
    std::string out = buffer;
    for (auto& ch : out)
        if (ch == '.') ch = '_';
    return out;
}

/// LeaveWhileWorking by the screen's Back: its Back bar item, or the navigation bar's back button.
constexpr const char* kLeaveByBack = "Back";
/// ConfirmTwice: the question is up this long after the action, and the action comes again this long after the
/// answer (its overlay has gone), the second answer 0.05 s later.
constexpr double kQuestionUpSeconds = 0.5;
constexpr double kAgainAfterSeconds = 0.45;
/// The unpair question, which the details of an extender ask; they poll the topology.
constexpr const char* kUnpairAction = "tap Remove this Meshel";

/// The road without its last action: where the screen is one step away.
struct RoadSplit {
    std::vector<std::string> before;  // up to the previous screen, settled
    std::vector<std::string> last;    // the last action's commands, without the settle after it
};

RoadSplit splitRoad(const std::vector<std::string>& road) {
    RoadSplit split;
    std::size_t end = road.size();
    if (end > 0 && road[end - 1] == kSettle) --end;
    std::size_t start = end;
    while (start > 0 && road[start - 1] != kSettle) --start;
    split.before.assign(road.begin(), road.begin() + static_cast<long>(start));
    split.last.assign(road.begin() + static_cast<long>(start), road.begin() + static_cast<long>(end));
    return split;
}

bool isLeavingTap(const SweepAction& a) {
    const auto& last = a.commands.back();
    return a.tap && a.commands.size() == 1 && (last == "tap Back" || last == "back");
}

/// The two screens of a flow that another flow is launched over: its first screen and the first one a step
/// deeper (pushed or presented, not an overlay or a web page) that has a way back to it, with the roads between
/// them. Both run on the deeper screen's scenario.
struct OlderScreens {
    std::size_t first = 0;
    std::size_t deeper = 0;
    std::vector<std::string> toDeeper;    // from the first screen, settled, to the deeper one
    std::vector<std::string> deeperBack;  // the deeper screen's way back to the first
    std::vector<std::string> firstBack;   // the first screen's Back: the flow ends
};

std::optional<OlderScreens> olderScreens(Flow flow) {
    const auto& screens = sweepScreens();
    OlderScreens out;
    bool haveFirst = false;
    for (std::size_t i = 0; i < screens.size() && !haveFirst; ++i) {
        if (screens[i].flow != flow) continue;
        out.first = i;
        haveFirst = true;
    }
    if (!haveFirst) return std::nullopt;
    const auto& first = screens[out.first];
    for (const auto& a : first.actions)
        if (isLeavingTap(a) && a.outcome.rfind("HostHomeScreen", 0) == 0 && out.firstBack.empty()) out.firstBack = a.commands;
    if (out.firstBack.empty()) return std::nullopt;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const auto& s = screens[i];
        if (s.flow != flow || i == out.first || s.key.rfind("overlay ", 0) == 0 ||
            s.key.rfind("SafariViewController", 0) == 0)
            continue;
        const auto split = splitRoad(s.road);
        if (split.before != first.road) continue;
        for (const auto& a : s.actions) {
            if (!a.tap || a.kind != ActionKind::Returns || screenKind(a.outcome) != screenKind(first.key)) continue;
            out.deeper = i;
            out.toDeeper = split.last;
            out.deeperBack = a.commands;
            return out;
        }
    }
    return std::nullopt;
}

/// The flow launched over `flow`: the next one of allFlows(), so that each flow is once the older, once the newer.
Flow flowLaunchedOver(Flow flow) {
    const auto flows = allFlows();
    const auto at = std::find(flows.begin(), flows.end(), flow) - flows.begin();
    return flows[static_cast<std::size_t>(at + 1) % flows.size()];
}

constexpr const char* kNewerEnds[] = {"back", "cancel newer", "cancel older"};

/// Whether `action` on `screen` may start a screen change of `kind`.
bool mayStart(const SweepScreen& screen, const SweepAction& action, const std::string& kind) {
    const std::string& last = action.commands.back();
    const bool overlayHere = screen.key.rfind("overlay ", 0) == 0;
    const bool toOverlay = action.outcome.rfind("overlay ", 0) == 0;
    if (kind == "swipe") return last == "swipe back";
    if (kind == "pop") return (last == "tap Back" || last == "back") && !overlayHere;
    if (kind == "present") return action.kind == ActionKind::Opens && toOverlay && !overlayHere;
    if (kind == "dismiss") return overlayHere && action.kind == ActionKind::Returns && !toOverlay;
    if (kind == "push") return action.kind == ActionKind::Opens && !toOverlay && !overlayHere;
    return false;
}

/// The golden screen of `flow` with `key`, or null.
const SweepScreen* goldenScreen(Flow flow, const std::string& key) {
    for (const auto& s : sweepScreens())
        if (s.flow == flow && s.key == key) return &s;
    return nullptr;
}

/// A loader: an overlay that only time moves on (nothing on it to touch).
bool isLoader(const SweepScreen* screen) {
    if (!screen || screen->key.rfind("overlay ", 0) != 0) return false;
    return std::all_of(screen->actions.begin(), screen->actions.end(),
                       [](const SweepAction& a) { return a.kind == ActionKind::Waits; });
}

/// The touches that confirm a change the gateway is to get, by their command (the unpair question's answer, the
/// Wi-Fi fixes); a typed name's Done and an icon chosen (a numbered item that leads back) are known by their form.
/// A touch that only asks the question that confirms ("Use the same settings" on the Wi-Fi settings) is not one.
constexpr const char* kConfirmingTouches[] = {"tap Remove", "tap Switch on WPS", "tap Use the same settings",
                                              "tap Show the 2.4 GHz name"};

bool confirmsChange(const SweepScreen& screen, const SweepAction& action) {
    if (!action.tap || action.kind == ActionKind::Waits) return false;
    const std::string& last = action.commands.back();
    const bool typed = std::any_of(action.commands.begin(), action.commands.end(),
                                   [](const std::string& c) { return c.rfind("type ", 0) == 0; });
    if (typed && last == "tap Done") return true;
    if (last.size() > 4 && last.rfind("tap ", 0) == 0 && last.find_first_not_of("0123456789", 4) == std::string::npos)
        return action.kind == ActionKind::Returns;
    const SweepScreen* opened = goldenScreen(screen.flow, action.outcome);
    const bool asks = opened && opened->key.rfind("overlay ", 0) == 0 && !isLoader(opened);
    return !asks && std::find(std::begin(kConfirmingTouches), std::end(kConfirmingTouches), last) !=
                        std::end(kConfirmingTouches);
}

/// The controls that confirm a change, which the crawler does not move, on the screens of the golden list that
/// show them: the extender details' brightness (sent once it has rested 1 s) and the Harbex's status light.
struct ChangeControl {
    const char* screen;   // its golden key
    const char* command;
};
constexpr ChangeControl kChangeControls[] = {
    {"KSMZTopologyNodeDetailsContainer/KSMZTopologyNodeDetailsContainerViewController/"
     "KSMZTopologyNodeDetailsViewController \"Meshel\"",
     "slider Light brightness 30"},
    {"KSDeviceDetailsContainerViewController/KSDeviceDetailsViewController \"Harbex\"", "switch Status light"},
};

/// A screen's button that starts work: one that leaves the screen as it is, or opens a loader.
bool startsWork(const SweepScreen& screen, const SweepAction& action) {
    if (!action.tap || isLeavingTap(action)) return false;
    return action.kind == ActionKind::Stays || isLoader(goldenScreen(screen.flow, action.outcome));
}

/// The outcome a case of a launch over a moving flow compares the older flow's screen with: none for an overlay (a
/// loader ends elsewhere; a question or a choice stays up).
std::string comparedOutcome(const std::string& outcome) {
    return outcome.rfind("overlay ", 0) == 0 ? std::string() : outcome;
}

/// The launches over a moving flow (see SweepCases.h), for every screen where the moment applies.
void addLaunchesOverAMovingFlow(const std::vector<std::string>& names, std::vector<SweepCase>& cases) {
    const auto& screens = sweepScreens();
    auto add = [&](std::size_t screen, Interruption what, const std::string& detail, double wait, GatewayMood mood) {
        SweepCase c;
        c.screen = screen;
        c.interruption = what;
        c.wait = wait;
        c.mood = mood;
        c.newer = flowLaunchedOver(screens[screen].flow);
        c.scenario = screens[screen].scenario;
        c.name = names[screen] + "_" + interruptionName(what) + "_" + detail + "_" + moodName(mood);
        cases.push_back(c);
        return &cases.back();
    };
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const auto& screen = screens[i];
        const bool overlay = screen.key.rfind("overlay ", 0) == 0;
        // Its Back popping, and right after a completed back swipe.
        bool back = false;
        for (std::size_t a = 0; a < screen.actions.size(); ++a) {
            const auto& action = screen.actions[a];
            const bool isBack = isLeavingTap(action) && !back;
            if (!isBack && action.commands.back() != "swipe back") continue;
            back = back || isBack;
            auto* c = add(i, Interruption::LaunchDuringBack, actionName(action), 0, GatewayMood::Answering);
            c->action = static_cast<int>(a);
            c->touch = action.commands;
            c->outcome = action.outcome;
        }
        // Its teardown waiting for the change the action started: every overlay's presentation, and the first
        // screen opened (a push or a presentation: the teardown waits for presentations alone, so the rows of a
        // list, each a push, would add nothing).
        bool opened = false;
        for (std::size_t a = 0; a < screen.actions.size(); ++a) {
            const auto& action = screen.actions[a];
            const bool toOverlay = action.tap && mayStart(screen, action, "present");
            const bool toScreen = action.tap && mayStart(screen, action, "push") && !opened;
            if (!toOverlay && !toScreen) continue;
            opened = opened || toScreen;
            auto* c = add(i, Interruption::LaunchDuringTeardown, actionName(action) + (toScreen ? "_ToScreen" : "_ToOverlay"),
                          0, GatewayMood::Answering);
            c->action = static_cast<int>(a);
            c->touch = action.commands;
        }
        // A change the user confirmed on its way.
        std::vector<std::pair<int, SweepAction>> changes;
        for (std::size_t a = 0; a < screen.actions.size(); ++a)
            if (confirmsChange(screen, screen.actions[a])) changes.emplace_back(static_cast<int>(a), screen.actions[a]);
        for (const auto& control : kChangeControls) {
            if (screen.key != control.screen) continue;
            SweepAction moved;
            moved.commands = {control.command};
            moved.kind = ActionKind::Stays;
            moved.outcome = screen.key;
            changes.emplace_back(-1, moved);
        }
        for (const auto& [index, action] : changes) {
            for (const auto& [wait, mood] : {std::pair{0.0, GatewayMood::Answering}, std::pair{0.2, GatewayMood::Answering},
                                             std::pair{1.0, GatewayMood::Slow}}) {
                auto* c = add(i, Interruption::LaunchOverChange, actionName(action) + "_" + waitName(wait), wait, mood);
                c->action = index;
                c->touch = action.commands;
                c->outcome = comparedOutcome(action.outcome);
            }
        }
        // A question or loader up, then each of its answers.
        if (overlay) {
            bool answered = false;
            for (std::size_t a = 0; a < screen.actions.size(); ++a) {
                const auto& answer = screen.actions[a];
                if (!answer.tap || answer.kind == ActionKind::Waits) continue;
                answered = true;
                auto* c = add(i, Interruption::LaunchOverQuestion, "Then" + actionName(answer), 0, GatewayMood::Answering);
                c->action = static_cast<int>(a);
                c->answer = answer.commands;
                c->outcome = comparedOutcome(answer.outcome);
            }
            if (!answered) add(i, Interruption::LaunchOverQuestion, "WhileUp", 0, GatewayMood::Answering);
            continue;
        }
        // Each button that starts work, pressed after the launch.
        for (std::size_t a = 0; a < screen.actions.size(); ++a) {
            const auto& action = screen.actions[a];
            if (!startsWork(screen, action)) continue;
            auto* c = add(i, Interruption::LaunchThenOlderWorks, actionName(action), 0, GatewayMood::Answering);
            c->action = static_cast<int>(a);
            c->answer = action.commands;
            c->outcome = comparedOutcome(action.outcome);
        }
    }
}

std::vector<SweepCase> makeCases() {
    const auto& screens = sweepScreens();
    // Screen names: the screen's class and title, with its text where two screens of a flow would share one.
    std::map<std::string, int> plain;
    for (const auto& s : screens) ++plain[std::string(flowName(s.flow)) + "_" + screenName(s, false)];
    std::set<std::string> taken;
    std::vector<std::string> names;
    for (const auto& s : screens) {
        std::string name = std::string(flowName(s.flow)) + "_" + screenName(s, false);
        if (plain[name] > 1) name = std::string(flowName(s.flow)) + "_" + screenName(s, true);
        const std::string base = name;
        for (int n = 2; taken.count(name); ++n) name = base + "_" + std::to_string(n);
        taken.insert(name);
        names.push_back(name);
    }

    // How each screen is left: its Back (button or bar item) and its back swipe.
    auto isLeaving = [](const SweepAction& a) {
        const auto& last = a.commands.back();
        return a.commands.size() == 1 && (last == "tap Back" || last == "back" || last == "swipe back");
    };
    auto leavingWays = [&](const SweepScreen& screen) {
        std::vector<std::string> out;
        for (const auto& a : screen.actions)
            if (isLeaving(a) && a.commands.back() != "swipe back" && out.empty()) out.push_back(kLeaveByBack);
        for (const auto& a : screen.actions)
            if (isLeaving(a) && a.commands.back() == "swipe back") out.push_back("swipe back");
        return out;
    };
    auto screenWithKey = [&](Flow flow, const std::string& key) -> const SweepScreen* {
        for (const auto& s : screens)
            if (s.flow == flow && s.key == key) return &s;
        return nullptr;
    };

    std::vector<SweepCase> cases;
    std::string leave;
    auto add = [&](std::size_t screen, Interruption what, int action, double wait, GatewayMood mood,
                   const std::string& detail) {
        SweepCase c;
        c.screen = screen;
        c.interruption = what;
        c.action = action;
        c.wait = wait;
        c.mood = mood;
        c.leave = leave;
        c.scenario = screens[screen].scenario;
        c.name = names[screen] + "_" + interruptionName(what) + (detail.empty() ? "" : "_" + detail) + "_" + moodName(mood);
        cases.push_back(c);
    };
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const auto& screen = screens[i];
        bool swipes = false;
        for (const auto& a : screen.actions) swipes = swipes || a.commands.back() == "swipe back";
        if (swipes) {
            add(i, Interruption::SwipeOnArrival, -1, 0.5, GatewayMood::Answering, waitName(0.5));
            add(i, Interruption::SwipeOnArrival, -1, 1.0, GatewayMood::Slow, waitName(1.0));
            add(i, Interruption::SwipeOnArrival, -1, 0.5, GatewayMood::Failing, waitName(0.5));
        }
        std::set<std::string> actionNames;
        for (std::size_t a = 0; a < screen.actions.size(); ++a) {
            const auto& action = screen.actions[a];
            if (action.kind == ActionKind::Waits) continue;
            std::string name = actionName(action);
            for (int n = 2; actionNames.count(name); ++n) name = actionName(action) + std::to_string(n);
            actionNames.insert(name);
            const int index = static_cast<int>(a);
            // The cancel during the change the action starts (at once, 0.2 s in) and after it (0.5 s), on a
            // gateway that answers; while the request it starts runs (a slow gateway); as its request fails; and
            // while it waits for an answer that never comes.
            for (auto mood : {GatewayMood::Answering, GatewayMood::Slow})
                for (double wait : {0.0, 0.2, 0.5})
                    add(i, Interruption::CancelAfter, index, wait, mood, name + "_" + waitName(wait));
            add(i, Interruption::CancelAfter, index, 0.2, GatewayMood::Failing, name + "_" + waitName(0.2));
            add(i, Interruption::CancelAfter, index, 0.5, GatewayMood::Hanging, name + "_" + waitName(0.5));
            // A second tap while the first one's change or work runs, also while its request is slow.
            if (action.tap) {
                add(i, Interruption::DoubleTap, index, 0, GatewayMood::Answering, name);
                add(i, Interruption::DoubleTap, index, 0, GatewayMood::Slow, name);
            }
            // Leaving, while the work the action started runs, the screen it leads to (the screen the action
            // ends on once settled tells whether it can be left).
            const SweepScreen* working =
                action.kind == ActionKind::Stays ? &screen : screenWithKey(screen.flow, action.outcome);
            if (action.tap && !isLeaving(action) && working) {
                for (const auto& command : leavingWays(*working)) {
                    leave = command;
                    add(i, Interruption::LeaveWhileWorking, index, 0.5, GatewayMood::Slow,
                        name + "_" + (command == "swipe back" ? "SwipeBack" : "Back"));
                }
                leave.clear();
            }
            // A question (an overlay the action opens over this screen) answered, and the same again at once.
            const SweepScreen* question =
                action.kind == ActionKind::Opens ? screenWithKey(screen.flow, action.outcome) : nullptr;
            const bool asks = question && question->key.rfind("overlay ", 0) == 0 && screen.key.rfind("overlay ", 0) != 0;
            if (action.tap && asks) {
                std::vector<std::string> firstAnswer;
                for (const auto& answer : question->actions)
                    if (answer.tap && answer.kind == ActionKind::Returns && firstAnswer.empty()) firstAnswer = answer.commands;
                // A loader (nothing to answer) is no question.
                if (!firstAnswer.empty()) {
                    add(i, Interruption::LeaveUnderQuestion, index, kQuestionUpSeconds, GatewayMood::Answering, name);
                    cases.back().answer = firstAnswer;
                }
                if (!firstAnswer.empty() && action.commands.back() == kUnpairAction) {
                    add(i, Interruption::AskerTakenAway, index, 0, GatewayMood::Answering, name + "_WhileSlidingIn");
                    cases.back().answer = firstAnswer;
                    add(i, Interruption::AskerTakenAway, index, kQuestionUpSeconds, GatewayMood::Answering,
                        name + "_WhileUp");
                    cases.back().answer = firstAnswer;
                }
                for (const auto& answer : question->actions) {
                    if (!answer.tap || answer.kind == ActionKind::Stays || answer.kind == ActionKind::Waits) continue;
                    for (auto mood : {GatewayMood::Answering, GatewayMood::Slow}) {
                        add(i, Interruption::ConfirmTwice, index, kQuestionUpSeconds, mood,
                            name + "_" + actionName(answer));
                        cases.back().answer = answer.commands;
                    }
                }
            }
        }
    }
    // Another flow launched over each flow's first screen and over one a step deeper.
    for (Flow flow : allFlows()) {
        const auto older = olderScreens(flow);
        if (!older) continue;  // SweepCases.EveryFlowIsLaunchedOverAndTheSanitizedShareHoldsEveryKind says so
        const Flow newer = flowLaunchedOver(flow);
        for (std::size_t screen : {older->first, older->deeper}) {
            for (const std::string end : kNewerEnds) {
                add(screen, Interruption::LaunchOver, -1, 0, GatewayMood::Answering,
                    std::string(flowName(newer)) + "_" + camel(end, 24));
                cases.back().newer = newer;
                cases.back().leave = end;
                cases.back().scenario = screens[older->deeper].scenario;
            }
        }
    }
    addLaunchesOverAMovingFlow(names, cases);
    return cases;
}

/// The screen the window shows, without what it holds: "KSDLLandingContainer" of a landing showing its list.
std::string outerScreen(const std::string& key) {
    const std::string kind = screenKind(key);
    return kind.substr(0, kind.find('/'));
}

constexpr int kSwipeTries = 20;
constexpr double kLeftSeconds = 0.5;
constexpr double kSwipeRetrySeconds = 0.25;


void applyMood(SweepSession& session, GatewayMood mood) {
    switch (mood) {
        case GatewayMood::Answering: return;
        case GatewayMood::Slow:
            session.note("# from here on, the gateway answers every call 2 s late");
            session.gateway().injectFault(gatewaysim::Fault::delay(kSlowAnswerSeconds, 1 << 20));
            return;
        case GatewayMood::Failing:
            session.note("# from here on, the gateway answers every call with status 500");
            session.gateway().injectFault(gatewaysim::Fault::httpStatus(500, 1 << 20));
            return;
        case GatewayMood::Hanging:
            session.note("# from here on, the gateway answers no call");
            session.gateway().injectFault(gatewaysim::Fault::hang(1 << 20));
            return;
    }
}

std::string waitCommand(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "wait %g", seconds);
    return buffer;
}

/// How the screen ends without the interruption (the same road, the same gateway, the same time), computed
/// once per process (before the case's own run: one host run at a time).
ScreenState reference(const SweepCase& c) {
    static std::map<std::string, ScreenState> known;
    const auto& screen = sweepScreens()[c.screen];
    const bool arrival = c.interruption == Interruption::SwipeOnArrival;
    const std::string id = std::to_string(c.screen) + "/" + moodName(c.mood) + "/" +
                           (arrival ? std::string("arrival ") + std::to_string(c.wait) : std::to_string(c.action));
    if (auto found = known.find(id); found != known.end()) return found->second;
    SweepSession session(screen.flow, screen.scenario);
    if (arrival) {
        const auto split = splitRoad(screen.road);
        session.runAll(split.before);
        applyMood(session, c.mood);
        session.runAll(split.last);
        session.run(waitCommand(c.wait));
    } else {
        session.runAll(screen.road);
        applyMood(session, c.mood);
        session.runAll(screen.actions[static_cast<std::size_t>(c.action)].commands);
    }
    session.run(waitCommand(kRunOnSeconds));
    return known[id] = session.screen();
}

void compareWithReference(const ScreenState& expected, const ScreenState& state,
                          std::vector<std::string>& violations) {
    if (state.key != expected.key)
        violations.push_back("ends on " + state.key + "\n    where without it the screen ends on " + expected.key);
    if (state.loading && !expected.loading)
        violations.push_back("left loading on " + state.key + " (without it, no loader after " +
                             waitCommand(kRunOnSeconds).substr(5) + " s)");
    for (const auto& text : state.disabled)
        if (std::find(expected.disabled.begin(), expected.disabled.end(), text) == expected.disabled.end())
            violations.push_back("left with \"" + text + "\" disabled on " + state.key);
    if (state.deadOverlay && !expected.deadOverlay)
        violations.push_back("left under an overlay with nothing to tap: " + state.key);
}

/// Runs `attempt` until it works, a short wait between tries, and says whether it did in the end.
bool tryAgainAWhile(SweepSession& session, const std::function<bool()>& attempt) {
    for (int tries = 0;; ++tries) {
        if (attempt()) return true;
        if (tries == kSwipeTries) return false;
        session.run(waitCommand(kSwipeRetrySeconds));
    }
}

/// The host's cancel (unless the flow ended by itself), time for what the flow would still do, and the checks
/// of the ending. `launched` are the flows the run launched, the session's own first: each launch's completion
/// comes once, and nothing after the last.
void endAndCheck(SweepSession& session, std::vector<std::string>& violations, const std::vector<Flow>& launched) {
    const int launches = static_cast<int>(launched.size());
    if (launches == 1 && session.completions() == 0) session.run("cancel");
    // The older flow's cancel call ends the newest launch still running: once per launch left.
    for (int left = launches - session.completions(); launches > 1 && left > 0; --left) {
        session.run(std::string("cancel ") + flowKey(session.flow()));
        session.run("wait 1");
    }
    session.run(waitCommand(kRunOnSeconds));
    const int completions = session.completions();
    if (completions == 0) violations.push_back("the host never heard that the flow ended (no completion)");
    else if (completions < launches)
        violations.push_back("the host heard of " + std::to_string(completions) + " of its " +
                             std::to_string(launches) + " launches' ends");
    if (completions > launches)
        violations.push_back("the host's completion ran " + std::to_string(completions) + " times");
    for (Flow flow : launched) session.cancelDirectly(flow);  // a second cancel of the host's: nothing may happen
    session.run("wait 1");
    if (session.completions() > completions)
        violations.push_back("a second cancel ran the host's completion again");
    const auto last = static_cast<std::size_t>(std::max(1, std::min(launches, completions)) - 1);
    for (const auto& request : session.requestsAfterCompletion(last))
        violations.push_back("request to the gateway after the host was told: " + request);
    for (const auto& report : session.analyticsAfterCompletion(last))
        violations.push_back("analytics after the host was told: " + report);
    const auto state = session.screen();
    if (completions > 0 && !state.hostHome) violations.push_back("after the end the host shows " + state.key);
    for (const auto& refused : session.refusedScreenChanges()) violations.push_back("refused " + refused);
}

void endAndCheck(SweepSession& session, std::vector<std::string>& violations) {
    endAndCheck(session, violations, {session.flow()});
}

/// What is left on screen once a question was asked and its screen may have gone: nothing with nothing to tap,
/// and no question still up whose answer does not close it (one that outlived the screen that asked).
void checkNoQuestionLeft(SweepSession& session, const std::vector<std::string>& answer,
                         std::vector<std::string>& violations) {
    const auto state = session.screen();
    if (state.deadOverlay) {
        violations.push_back("left under an overlay with nothing to tap: " + state.key);
    } else if (state.overlay && !answer.empty()) {
        session.runAll(answer);
        session.run(waitCommand(kQuestionUpSeconds * 4));
        if (const auto after = session.screen(); after.overlay && after.key == state.key)
            violations.push_back("left with a question its answer does not close: " + state.key);
    }
}

/// The device a details screen shows: its road's last tap ("tap Meshel living room").
std::string deviceOfRoad(const std::vector<std::string>& road) {
    const auto split = splitRoad(road);
    if (split.last.empty() || split.last.back().rfind("tap ", 0) != 0) return {};
    return split.last.back().substr(4);
}

/// Moves mock time in small steps, up to `seconds`, until `done`.
bool waitUntil(SweepSession& session, double seconds, const std::function<bool()>& done) {
    for (double waited = 0; !done(); waited += kSwipeRetrySeconds) {
        if (waited >= seconds) return false;
        session.run(waitCommand(kSwipeRetrySeconds));
    }
    return true;
}

/// The first three parts of an analytics line's path ("state Internet/Harbex/WLANTest/Testing" ->
/// "Internet/Harbex/WLANTest"): the flow that reported it.
std::string analyticsArea(const std::string& line) {
    const auto space = line.find(' ');
    const std::string path = space == std::string::npos ? line : line.substr(space + 1);
    std::size_t at = 0;
    for (int slashes = 0; at < path.size(); ++at)
        if (path[at] == '/' && ++slashes == 3) break;
    return path.substr(0, at);
}

/// Another flow launched over the case's screen, ended by `c.leave`; then the older flow used once and ended by
/// its Back (see SweepCases.h).
void runLaunchOver(SweepSession& session, const SweepCase& c, std::vector<std::string>& violations) {
    const auto& screens = sweepScreens();
    const auto older = olderScreens(session.flow());
    const bool deeper = c.screen == older->deeper;
    std::string refused;
    if (!session.runAll(screens[older->first].road, &refused)) {
        violations.push_back("the road no longer works: \"" + refused + "\" was refused");
        return;
    }
    const std::string firstKey = session.screen().key;
    if (deeper && !session.runAll(older->toDeeper, &refused)) {
        violations.push_back("the road no longer works: \"" + refused + "\" was refused");
        return;
    }
    if (deeper) session.run(kSettle);
    const std::string olderKey = session.screen().key;
    const std::size_t callsBefore = session.gateway().requestCount();
    const std::size_t analyticsBefore = session.analytics().size();
    session.run(std::string("launch ") + flowKey(c.newer));
    session.run(kSettle);
    const std::string newerKey = session.screen().key;
    const std::size_t analyticsAtTheEnd = session.analytics().size();  // the newer flow ends from here
    if (c.leave == "back" && newerKey == olderKey) {
        // Launched while the older flow presents a screen over the host's navigation controller, the newer flow
        // went under it: its Back is out of the user's reach.
        session.note("# the newer flow is under the older flow's presented screen: the host cancels it instead");
        session.run(std::string("cancel ") + flowKey(c.newer));
    } else if (c.leave == "back") {
        if (!tryAgainAWhile(session, [&] { return session.run("back"); }))
            violations.push_back("the newer flow's Back was refused on " + newerKey);
    } else {
        session.run(std::string("cancel ") + flowKey(c.leave == "cancel newer" ? c.newer : session.flow()));
    }
    session.run(kSettle);
    if (session.completions() != 1 || session.completionMarks().front().line.find("(launch 2) ended") == std::string::npos) {
        violations.push_back("after \"" + c.leave + "\" the host heard of " + std::to_string(session.completions()) +
                             " ends where it should hear of the newer flow's alone" +
                             (session.completions() > 0 ? ": " + session.completionMarks().front().line : ""));
        endAndCheck(session, violations, {session.flow(), c.newer});
        return;
    }
    const CompletionMark newerEnd = session.completionMarks().front();
    if (const auto back = session.screen(); back.key != olderKey)
        violations.push_back("after the newer flow's end the older flow shows " + back.key + "\n    where it showed " +
                             olderKey);

    // The older flow, used once: a step to the other of its two screens.
    const auto& use = deeper ? older->deeperBack : older->toDeeper;
    if (!session.runAll(use, &refused)) {
        violations.push_back("\"" + refused + "\" was refused on the older flow");
    } else {
        session.run(kSettle);
        const std::string expected = deeper ? firstKey : screens[older->deeper].key;
        if (const auto after = session.screen(); after.key != expected)
            violations.push_back("the older flow, used once, ends on " + after.key + "\n    where it ends on " +
                                 expected + " without a flow launched over it");
    }
    // ... and ended by its Back.
    if (!deeper) {
        session.runAll(older->deeperBack);
        session.run(kSettle);
    }
    if (!session.runAll(older->firstBack, &refused))
        violations.push_back("\"" + refused + "\" was refused on the older flow's first screen");
    endAndCheck(session, violations, {session.flow(), c.newer});
    if (session.completions() >= 2 && session.completionMarks()[1].line.find("(launch 1) ended") == std::string::npos)
        violations.push_back("the older flow's end was told as \"" + session.completionMarks()[1].line + "\"");

    // Nothing of the newer flow after its host was told: no call of a kind only it made, no analytics under a
    // path only it used.
    const auto log = session.gateway().requestLog();
    std::set<std::string> olderCalls, newerCalls;
    for (std::size_t i = 0; i < log.size() && i < newerEnd.requests; ++i)
        (i < callsBefore ? olderCalls : newerCalls).insert(log[i].callName);
    const auto& analytics = session.analytics();
    std::set<std::string> olderAreas, newerAreas;
    for (std::size_t i = 0; i < analytics.size() && i < newerEnd.analytics; ++i)
        (i < analyticsBefore ? olderAreas : newerAreas).insert(analyticsArea(analytics[i]));
    for (const auto& request : session.gateway().requestsBegunSince(newerEnd.traffic))
        if (newerCalls.count(request.callName) && !olderCalls.count(request.callName))
            violations.push_back("a call of the newer flow after its host was told: " + request.callName);
    for (std::size_t i = newerEnd.analytics; i < analytics.size(); ++i)
        if (newerAreas.count(analyticsArea(analytics[i])) && !olderAreas.count(analyticsArea(analytics[i])))
            violations.push_back("analytics of the newer flow after its host was told: " + analytics[i]);
    // The older flow reports as before: from the newer flow's end on (its screen back on top, its step) until its
    // own end.
    const std::size_t olderEnd = session.completions() >= 2 ? session.completionMarks()[1].analytics : analytics.size();
    bool olderReported = false;
    for (std::size_t i = analyticsAtTheEnd; i < olderEnd && i < analytics.size(); ++i)
        olderReported = olderReported || olderAreas.count(analyticsArea(analytics[i])) > 0;
    if (!olderReported) violations.push_back("the older flow's analytics no longer reach the host");
}

constexpr const char* kOlderLaunch = "(launch 1) ended";
constexpr const char* kNewerLaunch = "(launch 2) ended";
/// How long the newer flow's cancel may take to be told, how long the older flow's work may take to finish (a
/// detection gives up after two minutes), and how many Backs the older flow is left by before the host cancels it.
constexpr double kToldWithinSeconds = 1.0;
constexpr double kOlderWorkSeconds = 130.0;
constexpr int kOlderBacks = 3;
/// How late a slow gateway answers the change a case confirms: later than the newer flow's cancel, within the
/// client's 10 s.
constexpr double kHeldChangeSeconds = 6.0;

/// Whether the touchable layer shows a Back that takes touches (the back button, or a Back bar item or button).
bool showsBack(const SweepSession& session) {
    using Kind = platform::UIElement::Kind;
    const auto snapshot = session.ui().snapshot();
    if (snapshot.touchesIgnored) return false;
    return std::any_of(snapshot.elements.begin(), snapshot.elements.end(), [](const platform::UIElement& e) {
        return e.enabled && (e.kind == Kind::BackButton || (e.text == "Back" && e.kind != Kind::Row));
    });
}

/// A call that changes something on the gateway: a set or an unpair.
bool isChangeCall(const std::string& call) {
    const auto colon = call.rfind(':');
    const std::string method = colon == std::string::npos ? std::string() : call.substr(colon + 1);
    return method.rfind("set", 0) == 0 || method == "unpair";
}

/// What the older flow's touch does on the case's gateway without the launch: the screen it leads to after the
/// time the case gives it (the golden list's outcome, which a slow gateway may not have reached), and on a slow
/// gateway the change calls it sends (computed once per process, before the case's own run).
struct OlderReference {
    std::string outcome;
    std::vector<std::string> changeCalls;
};

OlderReference olderReference(const SweepCase& c) {
    if (c.mood == GatewayMood::Answering) return {c.outcome, {}};
    static std::map<std::string, OlderReference> known;
    if (auto found = known.find(c.name); found != known.end()) return found->second;
    const auto& screen = sweepScreens()[c.screen];
    SweepSession session(screen.flow, c.scenario);
    session.runAll(screen.road);
    applyMood(session, c.mood);
    const auto mark = session.gateway().trafficMark();
    session.runAll(c.touch);
    session.run(waitCommand(kRunOnSeconds));
    OlderReference reference;
    if (!c.outcome.empty()) reference.outcome = comparedOutcome(session.screen().key);
    for (const auto& call : session.gateway().callsBegunSince(mark))
        if (isChangeCall(call) && std::find(reference.changeCalls.begin(), reference.changeCalls.end(), call) ==
                                      reference.changeCalls.end())
            reference.changeCalls.push_back(call);
    return known[c.name] = reference;
}

/// The older flow's moment, the launch over it and the checks (see SweepCases.h), against what the older flow's
/// touch or answer does without the launch.
void runLaunchOverAMovingFlow(SweepSession& session, const SweepCase& c, const OlderReference& reference,
                              std::vector<std::string>& violations) {
    const std::string& expected = reference.outcome;
    const auto& screen = sweepScreens()[c.screen];
    const Flow older = session.flow();
    std::string newerOuter;
    for (const auto& s : sweepScreens())
        if (s.flow == c.newer && newerOuter.empty()) newerOuter = outerScreen(s.key);
    std::string refused;
    if (!session.runAll(screen.road, &refused)) {
        violations.push_back("the road no longer works: \"" + refused + "\" was refused");
        return endAndCheck(session, violations);
    }
    if (const auto state = session.screen(); state.key != screen.key) {
        violations.push_back("the road no longer reaches the screen: it ends on " + state.key);
        return endAndCheck(session, violations);
    }
    // On a slow gateway the change is held longer still: on its way when the newer flow is cancelled.
    for (const auto& call : reference.changeCalls) {
        session.note("# from here on, the gateway answers the next " + call + " " +
                     waitCommand(kHeldChangeSeconds).substr(5) + " s late");
        session.gateway().injectFault(gatewaysim::Fault::delay(kHeldChangeSeconds).on(call));
    }
    applyMood(session, c.mood);
    const auto atTheMoment = session.gateway().trafficMark();
    if (!session.runAll(c.touch, &refused)) {
        violations.push_back("\"" + refused + "\" was refused on the screen");
        return endAndCheck(session, violations);
    }
    const std::string touch = c.touch.empty() ? std::string() : c.touch.back();
    // A Back still popping, a change the teardown waits for (a completed back swipe may have ended already).
    if (touch != "swipe back" && (c.interruption == Interruption::LaunchDuringBack ||
                                  c.interruption == Interruption::LaunchDuringTeardown)) {
        if (session.runningScreenChanges().empty())
            violations.push_back("no screen change runs right after \"" + touch + "\": the launch does not meet it");
    }
    if (c.interruption == Interruption::LaunchDuringTeardown) session.run("cancel");
    if (c.wait > 0) session.run(waitCommand(c.wait));

    // The host numbers the launches in their lines once they overlap. A first screen's completed back swipe, and a
    // cancel during a push (the teardown waits for presentations alone), end the older flow before the launch.
    const bool overlapped = session.completions() == 0;
    const bool olderEndsFirst = c.interruption == Interruption::LaunchDuringTeardown ||
                                expected.rfind("HostHomeScreen", 0) == 0;
    if (!overlapped && !olderEndsFirst) violations.push_back("the older flow ended before the launch over it");
    auto endOf = [&](int launch) -> const CompletionMark* {
        const auto& marks = session.completionMarks();
        if (!overlapped) return marks.size() > static_cast<std::size_t>(launch) ? &marks[launch] : nullptr;
        for (const auto& mark : marks)
            if (mark.line.find(launch == 0 ? kOlderLaunch : kNewerLaunch) != std::string::npos) return &mark;
        return nullptr;
    };
    auto olderEnded = [&] { return endOf(0) != nullptr; };
    session.run(std::string("launch ") + flowKey(c.newer));
    session.run(kSettle);

    // The newest running launch's screen on top, taking touches, unless the older flow presents one over it.
    auto checkOnTop = [&](const std::string& when) {
        const auto state = session.screen();
        if (state.presented && olderEnded()) {
            violations.push_back(when + ", after the older flow's end, its presented screen stays on top: " + state.key);
        } else if (state.presented) {
            // A loader (an activity, nothing to touch) works by going away.
            if (!state.takesTouches && !state.loading && !isLoader(goldenScreen(older, state.key)))
                violations.push_back(when + ", the older flow's presented screen on top takes no touches: " + state.key);
            if (!endOf(1) && outerScreen(state.under) != newerOuter)
                violations.push_back(when + ", under the older flow's presented screen the host shows " + state.under +
                                     "\n    where the newer flow's (" + newerOuter + ") should be");
        } else if (outerScreen(state.key) != newerOuter) {
            violations.push_back(when + ", the screen on top is " + state.key + "\n    where the newer flow's (" +
                                 newerOuter + ") should be");
        } else if (!state.takesTouches) {
            violations.push_back(when + ", the newer flow's screen on top takes no touches: " + state.key);
        }
        return state;
    };
    const auto settled = checkOnTop("once the launch has settled");
    if (olderEndsFirst && !olderEnded())
        violations.push_back("the older flow has not ended once the launch over it has settled");
    if (!olderEndsFirst && olderEnded()) violations.push_back("the older flow ended by itself");

    // Work started in the older flow's own screen: while the newer flow runs under it, or, where the newer flow
    // covers it, once the newer flow has ended.
    bool workWaits = false;
    if (!c.answer.empty() && settled.presented) {
        if (!session.runAll(c.answer, &refused))
            violations.push_back("\"" + refused + "\" was refused on the older flow's screen over the newer flow");
        session.run(kSettle);
        checkOnTop("after \"" + c.answer.back() + "\"");
    } else if (!c.answer.empty()) {
        session.note("# the newer flow covers the older flow's screen: its work waits for the newer flow's end");
        workWaits = true;
    }

    // The newer flow's cancel, told within a second whatever the older flow has on its way.
    if (endOf(1)) violations.push_back("the newer flow ended before the host's cancel");
    const double cancelledAt = session.now();
    session.run("cancel");
    waitUntil(session, kToldWithinSeconds, [&] { return endOf(1) != nullptr; });
    if (const auto* newerEnd = endOf(1); !newerEnd || newerEnd->mockTime - cancelledAt > kToldWithinSeconds + 1e-6)
        violations.push_back("the newer flow's cancel was not told within " + waitCommand(kToldWithinSeconds).substr(5) +
                             " s");

    // The older flow's work finishes; back on top, its screen takes touches; it ends by its own way out.
    if (!olderEnded()) {
        if (workWaits) {
            // As soon as the screen back on top shows it (a landing reads again first, on a failing gateway until
            // it gives up).
            const std::string& last = c.answer.back();
            const std::string button = last.rfind("tap ", 0) == 0 ? last.substr(4) : std::string();
            for (double waited = 0; !button.empty() && !session.ui().find(button) && waited < kOlderWorkSeconds; waited += 1)
                session.run("wait 1");
            if (!session.runAll(c.answer, &refused))
                violations.push_back("\"" + refused + "\" was refused on the older flow's screen back on top");
        }
        for (double waited = 0; waited < kOlderWorkSeconds && !olderEnded(); waited += 1) {
            const auto state = session.screen();
            if (!state.loading && !state.deadOverlay && state.takesTouches) break;
            session.run("wait 1");
        }
        session.run(kSettle);
        const auto state = session.screen();
        if (olderEnded()) {
            violations.push_back("the older flow ended by itself after the newer flow's end");
        } else {
            if (state.loading || state.deadOverlay)
                violations.push_back("the older flow's work does not finish: " + state.key);
            if (!state.takesTouches) violations.push_back("the older flow's screen back on top takes no touches: " + state.key);
            if (!state.presented && outerScreen(state.key) == newerOuter)
                violations.push_back("the newer flow's screen stays after its end: " + state.key);
            else if (!expected.empty() && state.key != expected)
                violations.push_back("the older flow ends on " + state.key + "\n    where without the launch it ends on " +
                                     expected);
            for (int backs = 0; backs < kOlderBacks && !olderEnded() && showsBack(session); ++backs) {
                if (!session.run("back")) {
                    violations.push_back("the older flow's Back was refused on " + session.screen().key);
                    break;
                }
                session.run("wait 1");
            }
            if (!olderEnded()) session.run("cancel");
        }
    }
    endAndCheck(session, violations, {older, c.newer});
    const auto& marks = session.completionMarks();
    if (overlapped) {
        for (const char* launch : {kOlderLaunch, kNewerLaunch}) {
            const auto n = std::count_if(marks.begin(), marks.end(), [&](const CompletionMark& mark) {
                return mark.line.find(launch) != std::string::npos;
            });
            if (n != 1) violations.push_back(std::string("\"") + launch + "\" told " + std::to_string(n) + " times");
        }
    }

    // Each change the older flow began since its moment reached the gateway once; a confirmed one at least once.
    std::map<std::string, int> changes;
    for (const auto& call : session.gateway().callsBegunSince(atTheMoment))
        if (isChangeCall(call)) ++changes[call];
    for (const auto& [call, n] : changes)
        if (n > 1) violations.push_back("the change " + call + " reached the gateway " + std::to_string(n) + " times");
    if (c.interruption == Interruption::LaunchOverChange && changes.empty())
        violations.push_back("the change \"" + touch + "\" confirmed never reached the gateway");
}

}  // namespace

const std::vector<SweepCase>& allSweepCases() {
    static const std::vector<SweepCase> cases = makeCases();
    return cases;
}

std::vector<SweepCase> sweepCasesForThisBuild() {
    return shardOf(sanitizedBuild() ? sanitizedSweepCases() : allSweepCases(), std::getenv("KS_SWEEP_SHARD"));
}

std::vector<SweepCase> shardOf(std::vector<SweepCase> cases, const char* shard) {
    unsigned index = 0, count = 0;
    char end = 0;
    if (!shard || std::sscanf(shard, "%u/%u%c", &index, &count, &end) != 2 || count == 0 || index < 1 || index > count)
        return cases;
    const auto size = cases.size();
    const auto first = size * (index - 1) / count, last = size * index / count;
    return {cases.begin() + static_cast<long>(first), cases.begin() + static_cast<long>(last)};
}

std::vector<SweepCase> sanitizedSweepCases() {
    // A share picked by each case's name (FNV-1a), not by its place: the cases of a screen come in a fixed
    // pattern a stride would always cut at the same interruption.
    std::vector<SweepCase> some;
    for (const auto& c : allSweepCases()) {
        std::uint32_t hash = 2166136261u;
        for (unsigned char ch : c.name) hash = (hash ^ ch) * 16777619u;
        const bool few = c.interruption == Interruption::LaunchOver || c.interruption == Interruption::AskerTakenAway ||
                         c.interruption == Interruption::LeaveUnderQuestion ||
                         c.interruption == Interruption::LaunchOverChange ||
                         c.interruption == Interruption::LaunchOverQuestion ||
                         c.interruption == Interruption::LaunchThenOlderWorks;
        if (hash % (few ? kSanitizedFewShare : kSanitizedShare) == 0) some.push_back(c);
    }
    return some;
}

CaseOutcome runSweepCase(const SweepCase& c) {
    CaseOutcome outcome;
    const auto& screen = sweepScreens()[c.screen];
    // The run without the interruption, to compare with. A double tap on a gateway that answers compares with
    // what the crawler saw after one tap (the golden list's outcome, after the settle).
    const bool againstGolden = c.interruption == Interruption::DoubleTap && c.mood == GatewayMood::Answering;
    const bool compares = (c.interruption == Interruption::SwipeOnArrival || c.interruption == Interruption::DoubleTap ||
                           c.interruption == Interruption::LeaveWhileWorking) &&
                          !againstGolden;
    const ScreenState expected = compares ? reference(c) : ScreenState{};
    const bool launchesOver = c.interruption == Interruption::LaunchOver || c.interruption == Interruption::LaunchDuringBack ||
                              c.interruption == Interruption::LaunchDuringTeardown ||
                              c.interruption == Interruption::LaunchOverChange ||
                              c.interruption == Interruption::LaunchOverQuestion ||
                              c.interruption == Interruption::LaunchThenOlderWorks;
    const OlderReference olderRef = launchesOver ? olderReference(c) : OlderReference{};
    SweepSession session(screen.flow, c.scenario);
    auto& violations = outcome.violations;
    std::string refused;
    // The road to the screen, the gateway's mood, then the case's action; false (with its violation) when any
    // of it no longer works.
    auto reachScreenAndAct = [&] {
        if (!session.runAll(screen.road, &refused)) {
            violations.push_back("the road no longer works: \"" + refused + "\" was refused");
            return false;
        }
        if (const auto state = session.screen(); state.key != screen.key) {
            violations.push_back("the road no longer reaches the screen: it ends on " + state.key);
            return false;
        }
        applyMood(session, c.mood);
        if (!session.runAll(screen.actions[static_cast<std::size_t>(c.action)].commands, &refused)) {
            violations.push_back("\"" + refused + "\" was refused on the screen");
            return false;
        }
        return true;
    };
    switch (c.interruption) {
        case Interruption::SwipeOnArrival: {
            const auto split = splitRoad(screen.road);
            if (!session.runAll(split.before, &refused)) {
                violations.push_back("the road no longer works: \"" + refused + "\" was refused");
                break;
            }
            applyMood(session, c.mood);
            session.runAll(split.last);
            session.run(waitCommand(c.wait));
            // The first moment the swipe can start (a screen that shows an activity first takes longer).
            const bool swiped = tryAgainAWhile(session, [&] { return session.run("swipe cancel"); });
            // A screen that never lets the swipe start (a failing gateway leads elsewhere) is compared all the same.
            if (!swiped) session.note("# the swipe could not start");
            session.run(waitCommand(kRunOnSeconds));
            compareWithReference(expected, session.screen(), violations);
            break;
        }
        case Interruption::CancelAfter:
        case Interruption::DoubleTap: {
            if (!reachScreenAndAct()) break;
            const auto& action = screen.actions[static_cast<std::size_t>(c.action)];
            if (c.interruption == Interruption::CancelAfter) {
                if (c.wait > 0) session.run(waitCommand(c.wait));
                if (session.completions() == 0) session.run("cancel");
            } else {
                session.run(action.commands.back());  // the second tap: it may be refused
                if (againstGolden) {
                    session.run(kSettle);
                    const auto state = session.screen();
                    if (state.key != action.outcome)
                        violations.push_back("ends on " + state.key + "\n    where one tap ends on " + action.outcome);
                    session.run(waitCommand(kRunOnSeconds));
                } else {
                    session.run(waitCommand(kRunOnSeconds));
                    compareWithReference(expected, session.screen(), violations);
                }
            }
            break;
        }
        case Interruption::ConfirmTwice: {
            if (!reachScreenAndAct()) break;
            const auto& action = screen.actions[static_cast<std::size_t>(c.action)];
            session.run(waitCommand(c.wait));
            if (!session.runAll(c.answer, &refused)) {
                violations.push_back("\"" + refused + "\" was refused on the question");
                break;
            }
            session.run(waitCommand(kAgainAfterSeconds));
            session.runAll(action.commands);  // both may be refused: that is what the user should meet
            session.run("wait 0.05");
            session.runAll(c.answer);
            session.run(waitCommand(kRunOnSeconds));
            // A question asked again is fine, as long as it is the screen's own: its answer closes it.
            const auto state = session.screen();
            if (state.deadOverlay) {
                violations.push_back("left under an overlay with nothing to tap: " + state.key);
            } else if (state.overlay) {
                session.runAll(c.answer);
                session.run(waitCommand(kQuestionUpSeconds * 4));
                if (const auto after = session.screen(); after.overlay && after.key == state.key)
                    violations.push_back("left with a question its answer does not close: " + state.key);
            }
            break;
        }
        case Interruption::LaunchOver:
            runLaunchOver(session, c, violations);
            break;
        case Interruption::LaunchDuringBack:
        case Interruption::LaunchDuringTeardown:
        case Interruption::LaunchOverChange:
        case Interruption::LaunchOverQuestion:
        case Interruption::LaunchThenOlderWorks:
            runLaunchOverAMovingFlow(session, c, olderRef, violations);
            break;
        case Interruption::LeaveUnderQuestion: {
            if (!reachScreenAndAct()) break;
            const std::string action = screen.actions[static_cast<std::size_t>(c.action)].commands.back();
            if (!session.runningScreenChanges().count("present"))
                violations.push_back("the question is not sliding in right after \"" + action +
                                     "\": the host's cancel at 0 s does not meet its arrival");
            session.run("back");  // refused, as a touch during a screen change is
            session.run("swipe back");
            session.run(waitCommand(c.wait));
            if (const auto up = session.screen(); !up.overlay || !session.runningScreenChanges().empty())
                violations.push_back("the question is not up " + waitCommand(c.wait).substr(5) + " s after \"" +
                                     action + "\" (" + up.key + "): the host's cancel then does not meet it up");
            session.run("back");  // refused, as a touch under a question is
            session.run("swipe back");
            session.run(waitCommand(kRunOnSeconds));
            checkNoQuestionLeft(session, c.answer, violations);
            break;
        }
        case Interruption::AskerTakenAway: {
            if (!session.runAll(screen.road, &refused)) {
                violations.push_back("the road no longer works: \"" + refused + "\" was refused");
                break;
            }
            const std::string device = deviceOfRoad(screen.road);
            if (!removeDeviceNamed(session.gateway(), device)) {
                violations.push_back("no device \"" + device + "\" in the topology to take away");
                break;
            }
            session.note("# the gateway's topology loses " + device + "; its next topology read is held until released");
            session.gateway().injectFault(gatewaysim::Fault::delay(1000).on("Devices.Device.HGW:topology"));
            if (!waitUntil(session, 10, [&] { return session.gateway().heldRequestCount() > 0; })) {
                violations.push_back("the details did not read the topology within 10 s");
                break;
            }
            const auto& action = screen.actions[static_cast<std::size_t>(c.action)];
            if (!session.runAll(action.commands, &refused)) {
                violations.push_back("\"" + refused + "\" was refused on the screen");
                break;
            }
            if (c.wait > 0) session.run(waitCommand(c.wait));
            session.note("# the gateway answers the held topology read");
            session.gateway().releaseHeldRequests();
            // The question holds the details' polling: the read in flight was dropped as it was asked, so the
            // question stays until it is answered (or goes with its screen); once answered, the next poll finds the
            // extender gone and takes the details away.
            session.run(waitCommand(kQuestionUpSeconds * 4));
            if (const auto asking = session.screen(); asking.deadOverlay)
                violations.push_back("left under an overlay with nothing to tap: " + asking.key);
            else if (asking.key == action.outcome && !session.runAll(c.answer, &refused))
                violations.push_back("\"" + refused + "\" was refused on the question");
            session.run(waitCommand(kRunOnSeconds));
            // Gone, or under the error that says so (its OK closes them).
            const auto state = session.screen();
            if (state.key == action.outcome) violations.push_back("left with the question up: " + state.key);
            if (state.deadOverlay) violations.push_back("left under an overlay with nothing to tap: " + state.key);
            if (!state.overlay && screenKind(state.key) == screenKind(screen.key))
                violations.push_back("the details of the extender that left stay on screen: " + state.key);
            break;
        }
        case Interruption::LeaveWhileWorking: {
            if (!reachScreenAndAct()) break;
            session.run(waitCommand(c.wait));
            // As soon as the screen can be left (a screen still arriving, or under its activity, takes longer).
            auto leave = [&] {
                if (c.leave != kLeaveByBack) return session.run(c.leave);
                return session.ui().find("Back") ? session.run("tap Back") : session.run("back");
            };
            if (!tryAgainAWhile(session, leave)) break;  // the screen the work runs on cannot be left: nothing to check here
            session.run(waitCommand(kLeftSeconds));
            const auto after = session.screen();
            const int completions = session.completions();
            session.run(waitCommand(kRunOnSeconds));
            const auto later = session.screen();
            if (session.completions() > completions)
                violations.push_back("the flow ended by itself after \"" + c.leave + "\" left " + after.key);
            else if (outerScreen(later.key) != outerScreen(after.key))
                violations.push_back("after \"" + c.leave + "\" the flow moved by itself from " + after.key + "\n    to " +
                                     later.key);
            if (later.deadOverlay) violations.push_back("left under an overlay with nothing to tap: " + later.key);
            break;
        }
    }
    if (!launchesOver) endAndCheck(session, violations);
    for (const auto& fallback : session.takeFlowScopeFallbacks())
        violations.push_back("the flow scope was guessed at " + fallback);
    std::string script;
    for (const auto& line : session.script()) script += line + "\n";
    outcome.script = script;
    outcome.transcript = session.transcript();
    outcome.scenario = c.scenario;
    return outcome;
}

bool runCancelDuringChange(Flow flow, const std::string& kind, bool twice, CaseOutcome& outcome,
                           std::set<std::string>& seen) {
    const auto& screens = sweepScreens();
    auto finish = [&](SweepSession& session) {
        seen = session.runningScreenChanges();
        session.run("cancel");
        if (twice) {
            session.note("# at once the host cancels again (the client's cancel call itself: the host's own "
                         "command answers that there is nothing to cancel)");
            session.cancelDirectly();
        }
        endAndCheck(session, outcome.violations);
        for (const auto& fallback : session.takeFlowScopeFallbacks())
            outcome.violations.push_back("the flow scope was guessed at " + fallback);
        for (const auto& line : session.script()) outcome.script += line + "\n";
        outcome.transcript = session.transcript();
        outcome.scenario = session.scenario();
    };
    if (kind == "push") {  // the flow's first screen, pushed on the host's navigation controller
        SweepSession session(flow, flowScenarios(flow).front());
        session.run(std::string("tap ") + flowButton(flow));
        finish(session);
        if (seen.count(kind)) return true;
    }
    if (kind == "abandoned swipe") {  // the first screen that can be swiped back, the swipe let go half-way
        for (const auto& screen : screens) {
            if (screen.flow != flow) continue;
            const bool swipes = std::any_of(screen.actions.begin(), screen.actions.end(),
                                            [](const SweepAction& a) { return a.commands.back() == "swipe back"; });
            if (!swipes) continue;
            SweepSession session(flow, screen.scenario);
            if (!session.runAll(screen.road) || !session.run("swipe cancel")) continue;
            finish(session);
            return true;
        }
        return false;
    }
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const auto& screen = screens[i];
        if (screen.flow != flow) continue;
        for (const auto& action : screen.actions) {
            if (!mayStart(screen, action, kind)) continue;
            outcome = CaseOutcome{};
            SweepSession session(flow, screen.scenario);
            if (!session.runAll(screen.road) || !session.runAll(action.commands)) continue;
            if (!session.runningScreenChanges().count(kind)) continue;
            finish(session);
            return true;
        }
    }
    return false;
}

std::string reproduction(const std::string& scenario, const CaseOutcome& outcome) {
    std::ostringstream out;
    out << "build/examples/host/kestrune-host --scenario " << scenarioFile(scenario) << " --script - <<'EOF'\n"
        << outcome.script << "EOF\n";
    if (const auto plus = scenario.find('+'); plus != std::string::npos)
        out << "(the scenario " << scenario.substr(0, plus) << " with " << variantChange(scenario.substr(plus + 1))
            << ")\n";
    return out.str();
}

std::string reproduction(const SweepCase& c, const CaseOutcome& outcome) { return reproduction(c.scenario, outcome); }

}  // namespace sweep
