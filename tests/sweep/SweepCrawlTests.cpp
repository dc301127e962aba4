// The crawler against the golden list: every screen the list holds is still reached, and the crawler finds no
// screen the list lacks (a new screen gets its road, and its interruptions, by rewriting the list).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "sweep/SweepBuild.h"
#include "sweep/SweepCrawler.h"
#include "sweep/SweepScreens.h"
#include "sweep/SweepScreensText.h"

namespace sweep {
namespace {

// Crawls every scenario of the flow and converts each crawled screen to the golden list's
// SweepScreen form. The runs count is added to *runs.
std::vector<SweepScreen> crawlFlow(Flow flow, int* runs) {
    std::vector<SweepScreen> out;
    for (const auto& crawled : crawlScenarios(flow, flowScenarios(flow), {}, runs)) {
        SweepScreen screen;
        screen.flow = crawled.flow;
        screen.scenario = crawled.scenario;
        screen.key = crawled.key;
        screen.road = crawled.road;
        for (const auto& a : crawled.actions) {
            SweepAction action;
            action.commands = a.commands;
            action.tap = a.isTap;
            action.outcome = a.outcome;
            // A first command equal to kLongWait gives Waits before anything else is checked, then
            // stays wins over returns, and Opens is the remainder.
            action.kind = a.commands.front() == kLongWait ? ActionKind::Waits
                          : a.stays                       ? ActionKind::Stays
                          : a.returns                     ? ActionKind::Returns
                                                          : ActionKind::Opens;
            screen.actions.push_back(action);
        }
        out.push_back(std::move(screen));
    }
    return out;
}

// Entries of the form "scenario: key" are sorted because std::set_difference needs sorted ranges;
// repeated entries are kept.
std::vector<std::string> keysOf(const std::vector<SweepScreen>& screens, Flow flow) {
    std::vector<std::string> keys;
    for (const auto& s : screens)
        if (s.flow == flow) keys.push_back(s.scenario + ": " + s.key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Emits a whole source file of the same shape as SweepScreens.cpp. The list sits in a raw string
// delimited by "golden", so quotes in keys need no escaping.
std::string written(const std::vector<SweepScreen>& screens) {
    return "// Written by the crawler (see SweepScreens.h): the screens every flow reaches on the simulated gateway,\n"
           "// each with its road from the host's home screen and what it offers.\n"
           "#include \"sweep/SweepScreens.h\"\n"
           "#include \"sweep/SweepScreensText.h\"\n\n"
           "namespace sweep {\n"
           "namespace {\n\n"
           "const char* const kGoldenScreens = R\"golden(\n" +
           screensToText(screens) +
           ")golden\";\n\n"
           "}  // namespace\n\n"
           "const std::vector<SweepScreen>& sweepScreens() {\n"
           "    static const std::vector<SweepScreen> screens = screensFromText(kGoldenScreens);\n"
           "    return screens;\n"
           "}\n\n"
           "}  // namespace sweep\n";
}

class SweepCrawl : public ::testing::TestWithParam<Flow> {};

TEST_P(SweepCrawl, FindsEveryScreenOfTheGoldenList) {
    // The crawl is skipped in sanitized builds.
    if (sanitizedBuild()) GTEST_SKIP() << "the crawl runs in the plain build; the sanitizers run the sweep itself";
    // While KS_SWEEP_WRITE is set, only the writer runs, so a partial rewrite is not also
    // compared.
    if (std::getenv("KS_SWEEP_WRITE")) GTEST_SKIP() << "SweepCrawl.WritesTheGoldenList crawls instead";
    int runs = 0;
    const auto crawled = crawlFlow(GetParam(), &runs);
    const auto found = keysOf(crawled, GetParam());
    const auto golden = keysOf(sweepScreens(), GetParam());
    std::vector<std::string> lost, added;
    // lost holds golden entries the crawl no longer finds; added holds entries found that the list
    // lacks.
    std::set_difference(golden.begin(), golden.end(), found.begin(), found.end(), std::back_inserter(lost));
    std::set_difference(found.begin(), found.end(), golden.begin(), golden.end(), std::back_inserter(added));
    std::string report;
    for (const auto& k : lost) report += "  no longer reached: " + k + "\n";
    for (const auto& k : added) report += "  not in the golden list: " + k + "\n";
    // Both directions must be empty. The failure message names each differing entry and the
    // command that rewrites the list.
    EXPECT_TRUE(lost.empty() && added.empty())
        << report << "(" << runs << " host runs) After a change that adds or removes a screen on purpose, write the "
        << "list again: KS_SWEEP_WRITE=tests/sweep/SweepScreens.cpp build/tests/tests_sweep "
           "--gtest_filter='SweepCrawl.*'";
}

// One test per flow, named by flowName.
INSTANTIATE_TEST_SUITE_P(Flows, SweepCrawl, ::testing::ValuesIn(allFlows()),
                         [](const ::testing::TestParamInfo<Flow>& info) { return std::string(flowName(info.param)); });

TEST(SweepCrawlWriter, WritesTheGoldenList) {
    const char* path = std::getenv("KS_SWEEP_WRITE");
    // Without the variable the writer skips.
    if (!path) GTEST_SKIP() << "KS_SWEEP_WRITE=<file> writes the golden list";
    std::vector<SweepScreen> all;
    int runs = 0;
    // All flows go into one list in allFlows order, and one run count covers them all.
    for (auto flow : allFlows()) {
        auto screens = crawlFlow(flow, &runs);
        all.insert(all.end(), screens.begin(), screens.end());
    }
    // The temporary stream truncates the file and writes it in one go.
    std::ofstream(path) << written(all);
    std::cout << all.size() << " screens written to " << path << " (" << runs << " host runs)\n";
}

}  // namespace
}  // namespace sweep
