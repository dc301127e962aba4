#pragma once
// The screens every flow must reach, each with its road from the host's home screen and what it offers: the
// golden list the crawler (SweepCrawler) keeps up to date and the sweep's table of cases is made from.
//
// SweepScreens.cpp is written by the crawler: KS_SWEEP_WRITE=tests/sweep/SweepScreens.cpp
// build/tests/tests_sweep --gtest_filter='SweepCrawl.*' crawls every flow on every scenario and writes the
// file; SweepCrawl.FindsEveryScreenOfTheGoldenList fails when the two differ.
#include <string>
#include <vector>

#include "sweep/SweepSession.h"

namespace sweep {

enum class ActionKind {
    Opens,    // another screen of the flow
    Returns,  // back to a screen of its own road, or out of the flow
    Stays,    // the same screen (work started in place, a choice made)
    Waits,    // time alone moves the screen on (only found by the crawler's long wait)
};

struct SweepAction {
    std::vector<std::string> commands;
    ActionKind kind = ActionKind::Opens;
    bool tap = false;  // a button, bar item, back button, row or item: what a double tap repeats
    std::string outcome;
};

struct SweepScreen {
    Flow flow = Flow::DeviceList;
    std::string scenario;  // a scenario of the simulated gateway, "+variant" for a home the crawler cannot make
    std::string key;
    std::vector<std::string> road;
    std::vector<SweepAction> actions;
};

/// The golden list, in the crawler's order.
const std::vector<SweepScreen>& sweepScreens();

/// The scenarios each flow is crawled on, in order (a screen belongs to the first that reaches it).
std::vector<std::string> flowScenarios(Flow flow);

}  // namespace sweep
