/*
 * Explores one flow of the simulated host breadth first and reports the distinct screens it
 * reaches. crawl starts a node from the flow's button. For each queued node it replays the node's
 * road in a fresh SweepSession, lists the candidate taps with tapCommands, adds a back swipe and a
 * long wait, and tries each in yet another fresh session to learn where it leads. All nodes live
 * in one vector and are identified by index; mergedInto links a node to an earlier equal one, and
 * resolved follows those links when the kept screens' actions are collected at the end.
 * crawlScenarios runs crawl per scenario and keeps the first copy of each screen.
 */
#include "sweep/SweepCrawler.h"

#include "sweep/SweepScreens.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace sweep {
namespace {

// rfind with position 0 only checks the prefix, so "image:wifi" is an image text while "an image:"
// is not.
bool isImageText(const std::string& t) { return t.rfind("image:", 0) == 0; }

// The accessibility id is compared only when it is non-empty, so an element without one can be
// matched by its visible text alone.
bool matchesElement(const platform::UIElement& e, const std::string& text) {
    return e.text == text || (!e.accessibilityId.empty() && e.accessibilityId == text);
}

/// The element the host's "tap TEXT" reaches: a button, else a row showing the text, else a bar item.
const platform::UIElement* reachedBy(const std::vector<platform::UIElement>& elements, const std::string& text) {
    using Kind = platform::UIElement::Kind;
    for (const auto& e : elements)
        if (e.kind == Kind::Button && matchesElement(e, text)) return &e;
    // Rows match when any one of their texts equals the text exactly; their accessibility id is
    // not consulted.
    for (const auto& e : elements) {
        if (e.kind != Kind::Row) continue;
        for (const auto& t : e.texts)
            if (t == text) return &e;
    }
    // Back buttons share this last pass with bar items, so a button or row showing the same text
    // is reached before them.
    for (const auto& e : elements)
        if ((e.kind == Kind::BackButton || e.kind == Kind::BarItem) && matchesElement(e, text)) return &e;
    return nullptr;
}

// One vertex of the crawl graph. Its position in the nodes vector is its identity, and targets and
// mergedInto hold such positions.
struct CrawlNode {
    CrawledScreen screen;
    std::set<std::string> roadKeys;        // the screens its road passed, itself excluded
    std::vector<int> targets;              // per action: the node it opened, or -1
    std::string signature;                 // what it offers beyond its road
    // Index of an earlier node found to be the same screen, or -1. A merged node is left out of
    // the result, and actions pointing at it are redirected through resolved.
    int mergedInto = -1;
    // Set once its actions have been tried or it has been merged. Only expanded, unmerged,
    // not-lost nodes can absorb a later node or appear in the result.
    bool expanded = false;
    bool lost = false;                     // its road no longer reaches it
};

// Follows mergedInto links to the node that was kept; -1 stays -1. Merges only ever point at lower
// indices, so the loop ends.
int resolved(const std::vector<CrawlNode>& nodes, int index) {
    while (index >= 0 && nodes[index].mergedInto >= 0) index = nodes[index].mergedInto;
    return index;
}

}  // namespace

// Cuts the key at its first space-and-quote, e.g. `A/B "Harbex"` gives `A/B`; a key with no quoted
// part comes back whole.
std::string screenKind(const std::string& key) {
    const auto quote = key.find(" \"");
    return quote == std::string::npos ? key : key.substr(0, quote);
}

// Parts go into a std::set, so repeats collapse and the output is sorted, one part per line; two
// buttons both labelled "Back" contribute a single line.
std::string screenFingerprint(const platform::UIDriver& ui) {
    using Kind = platform::UIElement::Kind;
    std::set<std::string> parts;
    for (const auto& e : ui.elements()) {
        switch (e.kind) {
            case Kind::Row: {
                std::vector<std::string> words;
                for (const auto& t : e.texts)
                    if (!isImageText(t)) words.push_back(t);
                // A row keeps its first non-image text only when it shows at least two, e.g.
                // {"Name", "Kitchen phone"} gives "row Name" while {"Kitchen phone"} gives just
                // "row", so device names do not enter the fingerprint.
                parts.insert(words.size() >= 2 ? "row " + words.front() : "row");
                break;
            }
            case Kind::Item: parts.insert("item"); break;
            case Kind::Button:
            case Kind::BarItem:
            case Kind::BackButton: parts.insert("button " + e.text); break;
            // Every other kind adds the same "control" line, so their number and order do not
            // change the fingerprint.
            default: parts.insert("control"); break;
        }
    }
    std::string out;
    for (const auto& p : parts) out += p + "\n";
    return out;
}

// Builds each try from the visible elements in their order; the header describes the command text
// chosen per element.
std::vector<TapCommand> tapCommands(const platform::UIDriver& ui) {
    using Kind = platform::UIElement::Kind;
    std::vector<TapCommand> out;
    const auto elements = ui.elements();
    bool hasField = false;
    // This is computed over all elements before the main loop, because a button listed before the
    // field must still get the typed variant.
    for (const auto& e : elements) hasField = hasField || e.kind == Kind::TextField;
    int inCells = 0;
    for (const auto& e : elements) {
        if (!e.enabled) continue;
        // A collection of choices (the icons) and the controls of cells: the first few stand for the rest; a
        // table's rows are all tried (each device's details may be of another kind).
        if (e.kind != Kind::Row && e.indexPath && ++inCells > 3) continue;
        std::string command;
        switch (e.kind) {
            case Kind::BackButton: command = "back"; break;
            case Kind::Button:
            case Kind::BarItem:
                // The text is tried before the accessibility id. A name is used only when "tap
                // NAME" would reach this very element, so a label also carried by an earlier
                // button falls back to the element number.
                for (const auto& text : {e.text, e.accessibilityId})
                    if (!text.empty() && !isImageText(text) && reachedBy(elements, text) == &e) {
                        command = "tap " + text;
                        break;
                    }
                break;
            case Kind::Row:
                for (const auto& t : e.texts)
                    if (!isImageText(t) && !t.empty() && reachedBy(elements, t) == &e) {
                        command = "tap " + t;
                        break;
                    }
                break;
            case Kind::Item: break;
            // Nothing is added for these kinds, not even the numbered fallback below.
            default: continue;  // switches, sliders, segments, fields: not a tap
        }
        // Numbered fallback, e.g. "tap 2" on the icon screen in the golden list.
        if (command.empty()) command = "tap " + std::to_string(e.number);
        TapCommand tap;
        tap.commands = {command};
        // Any element with an index path counts as a row here, cells and items included; the final
        // pass uses this to deduplicate row actions.
        tap.isRow = e.indexPath.has_value();
        out.push_back(tap);
        // A screen that asks for a name gets one before its buttons.
        if (hasField && (e.kind == Kind::Button || e.kind == Kind::BarItem)) {
            TapCommand typed;
            typed.commands = {"clear", "type Sweep-name", command};
            out.push_back(typed);
        }
    }
    return out;
}

// Returns an empty list when the first road already fails; that early return leaves *runs
// unchanged.
std::vector<CrawledScreen> crawl(Flow flow, const std::string& scenario, const CrawlLimits& limits, int* runs) {
    std::vector<CrawlNode> nodes;
    std::deque<int> queue;
    int runCount = 0;

    {
        CrawlNode first;
        first.screen.flow = flow;
        first.screen.scenario = scenario;
        // Every road starts with the flow's button on the host's home screen, followed by the
        // settle wait.
        first.screen.road = {std::string("tap ") + flowButton(flow), kSettle};
        SweepSession session(flow, scenario);
        ++runCount;
        if (!session.runAll(first.screen.road)) return {};
        first.screen.key = session.screen().key;
        nodes.push_back(first);
        queue.push_back(0);
    }

    // maxRuns counts host sessions. Nodes still queued when it runs out are never expanded and so
    // are dropped from the result.
    while (!queue.empty() && runCount < limits.maxRuns) {
        const int index = queue.front();
        queue.pop_front();
        // The road, key and road history are copied because nodes.push_back further down can
        // reallocate the vector and invalidate references into it.
        const auto road = nodes[index].screen.road;
        const auto key = nodes[index].screen.key;
        auto roadKeys = nodes[index].roadKeys;
        // Adding the node's own key makes the outcomes of its children that come back here count
        // as returns.
        roadKeys.insert(key);

        std::vector<TapCommand> taps;
        {
            SweepSession session(flow, scenario);
            ++runCount;
            // A road that no longer ends on the recorded key marks the node lost; lost nodes are
            // neither merged into nor reported.
            if (!session.runAll(road) || session.screen().key != key) {
                nodes[index].lost = true;
                continue;
            }
            taps = tapCommands(session.ui());
            nodes[index].screen.fingerprint = screenFingerprint(session.ui());
        }
        // The details of another device of a kind seen before: the same screen.
        for (int other = 0; other < index; ++other) {
            const auto& candidate = nodes[other];
            if (!candidate.expanded || candidate.mergedInto >= 0 || candidate.lost) continue;
            if (nodes[index].screen.fromRow && candidate.screen.fromRow &&
                screenKind(candidate.screen.key) == screenKind(key) &&
                candidate.screen.fingerprint == nodes[index].screen.fingerprint) {
                nodes[index].mergedInto = other;
                nodes[index].expanded = true;
                break;
            }
        }
        if (nodes[index].mergedInto >= 0) continue;
        // The swipe and the long wait go after the element taps and are flagged as non-taps.
        TapCommand swipe;
        swipe.commands = {"swipe back"};
        swipe.isTap = false;
        taps.push_back(swipe);
        TapCommand longWait;
        longWait.commands = {kLongWait};
        longWait.isTap = false;
        taps.push_back(longWait);

        std::vector<CrawledAction> actions;
        for (const auto& tap : taps) {
            // The run budget is checked per try, so a node can end up with only part of its
            // actions.
            if (runCount >= limits.maxRuns) break;
            SweepSession session(flow, scenario);
            ++runCount;
            // If the road itself fails in this session, the remaining tries are abandoned; a
            // failing tap only skips itself.
            if (!session.runAll(road)) break;
            if (!session.runAll(tap.commands)) continue;
            // The outcome is read after the settle wait, the same wait that ends each road step.
            session.run(kSettle);
            const auto state = session.screen();
            CrawledAction action;
            action.commands = tap.commands;
            action.outcome = state.key;
            action.isTap = tap.isTap;
            action.isRow = tap.isRow;
            // An outcome with the same key counts as a stay, even if something on the screen
            // changed.
            action.stays = state.key == key;
            // A return goes to the host's home screen, to any screen on this node's road, or to a
            // key holding the typed name. For example, typing and then tapping Done on the rename
            // screen leads to details titled "Sweep-name", which counts as a return.
            action.returns = !action.stays && (state.hostHome || roadKeys.count(state.key) > 0 ||
                                               state.key.find("\"Sweep-name\"") != std::string::npos);
            // A long wait that changes nothing is dropped, so any waits action kept in the result
            // moved the screen on.
            if (tap.commands.front() == kLongWait && action.stays) continue;
            actions.push_back(action);
        }
        auto& node = nodes[index];
        node.expanded = true;
        node.screen.actions = actions;

        // What it offers beyond its road, and (for a screen a row opened) the kinds of screen it leads to.
        std::set<std::string> offers;
        for (const auto& a : actions) {
            if (a.returns) continue;
            std::string commands;
            for (const auto& c : a.commands) commands += c + "; ";
            offers.insert(commands + "-> " + (a.stays ? std::string("(same)") : a.outcome));
        }
        for (const auto& o : offers) node.signature += o + "\n";

        // A screen that only time moves on (an activity overlay) passes its road's history on to what follows:
        // it is never taken for another.
        bool onlyTime = true;
        // Because onlyTime starts true, a node with no actions at all also skips the comparison
        // below.
        for (const auto& a : actions) onlyTime = onlyTime && !a.isTap && a.commands.front() == kLongWait;
        for (int other = 0; other < index && !onlyTime; ++other) {
            const auto& candidate = nodes[other];
            if (!candidate.expanded || candidate.mergedInto >= 0 || candidate.lost) continue;
            // Second merge: the same key with the same offers counts as the same screen. The same
            // key with different offers stays a node of its own and is followed further.
            if (candidate.screen.key == key && candidate.signature == node.signature) {
                node.mergedInto = other;
                break;
            }
        }
        if (node.mergedInto >= 0) continue;

        // One slot per action; slots for returns, stays and depth-limited actions keep -1.
        node.targets.assign(actions.size(), -1);
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const auto& a = actions[i];
            if (a.returns || a.stays) continue;
            // A single-command step adds two road entries, the command and kSettle, so
            // road.size()/2 counts steps; e.g. "tap Device list | wait 4" is depth 1. A typed step
            // adds four entries and counts as two.
            if (static_cast<int>(road.size() / 2) >= limits.maxDepth) continue;
            CrawlNode next;
            next.screen.flow = flow;
            next.screen.scenario = scenario;
            next.screen.key = a.outcome;
            next.screen.fromRow = a.isRow;
            // The child's road is the parent's road, then the action's commands, then a settle
            // wait.
            next.screen.road = road;
            next.screen.road.insert(next.screen.road.end(), a.commands.begin(), a.commands.end());
            next.screen.road.push_back(kSettle);
            next.roadKeys = roadKeys;
            // The child's index is the vector size before it is pushed.
            nodes[index].targets[i] = static_cast<int>(nodes.size());
            nodes.push_back(std::move(next));
            queue.push_back(static_cast<int>(nodes.size()) - 1);
        }
    }

    // The screens kept, each action pointing at a kept screen; rows that open alike screens count once.
    std::vector<CrawledScreen> found;
    // Nodes are kept in discovery order, which is breadth first.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& node = nodes[i];
        if (!node.expanded || node.mergedInto >= 0 || node.lost) continue;
        CrawledScreen screen = node.screen;
        screen.actions.clear();
        std::set<int> rowTargets;
        std::set<std::string> rowOutcomes;
        for (std::size_t a = 0; a < node.screen.actions.size(); ++a) {
            const auto& action = node.screen.actions[a];
            // Targets resolve through merges, so actions of several rows that opened merged
            // screens point at the same kept node.
            const int target = a < node.targets.size() ? resolved(nodes, node.targets[a]) : -1;
            if (action.isRow) {
                // Among row actions only the first per resolved target survives. Row actions with
                // no target, i.e. returns, stays or the depth limit, are deduplicated by their
                // outcome key instead.
                if (target >= 0 && !rowTargets.insert(target).second) continue;
                if (target < 0 && !rowOutcomes.insert(action.outcome).second) continue;
            }
            screen.actions.push_back(action);
        }
        found.push_back(std::move(screen));
    }
    // Runs are added to *runs, so a caller can total them over several scenarios and flows.
    if (runs) *runs += runCount;
    return found;
}

std::vector<CrawledScreen> crawlScenarios(Flow flow, const std::vector<std::string>& scenarios,
                                          const CrawlLimits& limits, int* runs) {
    std::vector<CrawledScreen> all;
    for (const auto& scenario : scenarios) {
        for (auto& screen : crawl(flow, scenario, limits, runs)) {
            // The same test as the first merge in crawl, applied across scenarios. The earlier
            // scenario's copy wins, so the scenario order decides which road and actions are kept.
            const bool known = std::any_of(all.begin(), all.end(), [&](const CrawledScreen& seen) {
                if (seen.key == screen.key) return true;
                return seen.fromRow && screen.fromRow && screenKind(seen.key) == screenKind(screen.key) &&
                       seen.fingerprint == screen.fingerprint;
            });
            if (!known) all.push_back(std::move(screen));
        }
    }
    return all;
}

// Order matters here: crawlScenarios keeps each screen from the first scenario in this list that
// reaches it.
std::vector<std::string> flowScenarios(Flow flow) {
    switch (flow) {
        case Flow::DeviceList:
            return {"typical-home", "busy-home", "empty-home", "booster-install", "failing-gateway", "away-from-home"};
        case Flow::ExtenderSetup:
            return {"typical-home",    "empty-home",      "empty-home+unlisted-phone", "busy-home", "booster-install",
                    "failing-gateway", "away-from-home"};
        case Flow::Booster:
            return {"typical-home",    "typical-home+weak-booster", "typical-home+booster-offline",
                    "empty-home",      "booster-install",           "busy-home",
                    "failing-gateway", "away-from-home"};
        case Flow::WifiTest:
            return {"typical-home",    "typical-home+weak-phone", "typical-home+weak-meshel-link", "empty-home",
                    "empty-home+unlisted-phone", "busy-home", "booster-install", "failing-gateway", "away-from-home"};
    }
    // Reached only for a value outside the cases above; an empty list makes crawlScenarios return
    // no screens.
    return {};
}

}  // namespace sweep
