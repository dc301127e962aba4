#pragma once
// Finds the screens of a flow the way a curious user would: from the flow's first screen, on one scenario of
// the simulated gateway, it taps every touchable element (buttons, rows, bar items, the back button; a screen
// with a text field also gets a name typed before each of its buttons), tries the back swipe and a long wait,
// breadth first, each try in a fresh host run that replays the road to the screen.
//
// A screen is its screen key (SweepSession::screen), with one refinement: a screen is what it offers. A key
// reached again on a new road (not a return to a screen of its own road) is tried again, and counts as a
// screen of its own when it leads elsewhere (the same Wi-Fi settings issue, met after another fix, is followed
// by the next step); a screen a table row opens that looks like one seen before (the details of another
// device) counts as seen when it offers the same kinds of screens.
//
// Each screen found comes with its road (host commands from the host's home screen) and what it offers: each
// action with the screen it leads to, one row per distinct screen.
#include <string>
#include <vector>

#include "sweep/SweepSession.h"

namespace sweep {

/// How long the crawler and the sweep let a screen settle after each action.
inline constexpr double kSettleSeconds = 4.0;
inline constexpr const char* kSettle = "wait 4";
/// The crawler's try of what time alone does to a screen (a check that gives up, a detection that ends).
inline constexpr const char* kLongWait = "wait 125";

struct CrawledAction {
    std::vector<std::string> commands;  // "tap Next"; "clear", "type Sweep name", "tap Done"
    std::string outcome;                // the screen key after kSettleSeconds
    bool isTap = false;                 // a button, bar item, back button, row or item (what a double tap repeats)
    bool isRow = false;
    bool returns = false;               // back to a screen of its own road, or out of the flow
    bool stays = false;                 // the same screen after it (work started in place, a choice made)
};

struct CrawledScreen {
    Flow flow = Flow::DeviceList;
    std::string scenario;
    std::string key;
    std::vector<std::string> road;  // from the host's home screen, each action followed by kSettle
    std::vector<CrawledAction> actions;
    bool fromRow = false;         // opened by a table row
    std::string fingerprint;      // what it shows to touch, without the device's own texts (row screens alike)
};

struct CrawlLimits {
    int maxDepth = 16;
    int maxRuns = 3000;
};

/// Every screen of `flow` reachable on `scenario`, in the order found.
std::vector<CrawledScreen> crawl(Flow flow, const std::string& scenario, const CrawlLimits& limits = {},
                                 int* runs = nullptr);

/// The screens of every scenario in turn, each screen once (the first scenario that reaches it keeps it).
std::vector<CrawledScreen> crawlScenarios(Flow flow, const std::vector<std::string>& scenarios,
                                          const CrawlLimits& limits = {}, int* runs = nullptr);

/// The commands that tap each touchable element of the visible screen (text where the host's "tap TEXT"
/// reaches that very element, else its number).
struct TapCommand {
    std::vector<std::string> commands;
    bool isTap = true;
    bool isRow = false;
};
std::vector<TapCommand> tapCommands(const platform::UIDriver& ui);

/// The touchable elements of the visible screen without what names a device: buttons and bar items by their
/// text, rows by their label when they show a label and a value.
std::string screenFingerprint(const platform::UIDriver& ui);

/// A screen key without its titles: the kind of screen.
std::string screenKind(const std::string& key);

}  // namespace sweep
