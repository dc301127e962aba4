#include "sweep/SweepCases.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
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
/// of the ending.
void endAndCheck(SweepSession& session, std::vector<std::string>& violations) {
    if (session.completions() == 0) session.run("cancel");
    session.run(waitCommand(kRunOnSeconds));
    const int completions = session.completions();
    if (completions == 0) violations.push_back("the host never heard that the flow ended (no completion)");
    if (completions > 1)
        violations.push_back("the host's completion ran " + std::to_string(completions) + " times");
    session.cancelDirectly();  // a second cancel of the host's: nothing may happen
    session.run("wait 1");
    if (session.completions() > completions)
        violations.push_back("a second cancel ran the host's completion again");
    for (const auto& request : session.requestsAfterCompletion())
        violations.push_back("request to the gateway after the host was told: " + request);
    for (const auto& report : session.analyticsAfterCompletion())
        violations.push_back("analytics after the host was told: " + report);
    const auto state = session.screen();
    if (completions > 0 && !state.hostHome) violations.push_back("after the end the host shows " + state.key);
    for (const auto& refused : session.refusedScreenChanges()) violations.push_back("refused " + refused);
}

}  // namespace

const std::vector<SweepCase>& allSweepCases() {
    static const std::vector<SweepCase> cases = makeCases();
    return cases;
}

std::vector<SweepCase> sweepCasesForThisBuild() {
    const auto& all = allSweepCases();
    if (!sanitizedBuild()) return all;
    // A share picked by each case's name (FNV-1a), not by its place: the cases of a screen come in a fixed
    // pattern a stride would always cut at the same interruption.
    std::vector<SweepCase> some;
    for (const auto& c : all) {
        std::uint32_t hash = 2166136261u;
        for (unsigned char ch : c.name) hash = (hash ^ ch) * 16777619u;
        if (hash % kSanitizedShare == 0) some.push_back(c);
    }
    return some;
}

CaseOutcome runSweepCase(const SweepCase& c) {
    CaseOutcome outcome;
    const auto& screen = sweepScreens()[c.screen];
    // The run without the interruption, to compare with. A double tap on a gateway that answers compares with
    // what the crawler saw after one tap (the golden list's outcome, after the settle).
    const bool againstGolden = c.interruption == Interruption::DoubleTap && c.mood == GatewayMood::Answering;
    const bool compares =
        c.interruption != Interruption::CancelAfter && c.interruption != Interruption::ConfirmTwice && !againstGolden;
    const ScreenState expected = compares ? reference(c) : ScreenState{};
    SweepSession session(screen.flow, screen.scenario);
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
    endAndCheck(session, violations);
    std::string script;
    for (const auto& line : session.script()) script += line + "\n";
    outcome.script = script;
    outcome.transcript = session.transcript();
    outcome.scenario = screen.scenario;
    return outcome;
}

namespace {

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

}  // namespace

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

std::string reproduction(const SweepCase& c, const CaseOutcome& outcome) {
    return reproduction(sweepScreens()[c.screen].scenario, outcome);
}

}  // namespace sweep
