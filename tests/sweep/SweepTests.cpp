// The interruption sweep: every screen of every flow, each interruption, on a gateway that answers, fails, is
// slow or hangs (see SweepCases.h). A case that fails prints the terminal-host script that replays it (the
// gateway's mood from a point on is a comment there: the host's own gateway answers throughout).
//
// Looking at one case:
//   build/tests/tests_sweep --gtest_filter='*Booster_HXIntroSkyrelBooster_SwipeCancelOnArrival_0_5s_Answering'
//   KS_SWEEP_TRANSCRIPT=1 ...   prints the host's transcript of each case;
//   KS_SWEEP_LOG=/tmp/sweep.log ...   the library's log lines of the run, kept as /tmp/sweep.log.<case> when it fails.
// Cases failing on today's library are listed in SweepKnownFaults.cpp; the golden list of screens and roads is
// SweepScreens.cpp (SweepScreens.h says how the crawler writes it again).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gateway/KSFlowScope.h"
#include "sweep/SweepCases.h"
#include "sweep/SweepKnownFaults.h"
#include "sweep/SweepScreens.h"
#include "sweep/SweepSession.h"

namespace sweep {
namespace {

std::string lines(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += "  - " + item + "\n";
    return out;
}

class InterruptionSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(InterruptionSweep, EndsOnceAndCleanly) {
    const auto& c = GetParam();
    const auto outcome = runSweepCase(c);
    if (std::getenv("KS_SWEEP_TRANSCRIPT")) std::cout << outcome.transcript;
    if (const char* log = std::getenv("KS_SWEEP_LOG"); log && !outcome.violations.empty())
        std::filesystem::copy_file(log, std::string(log) + "." + c.name,
                                   std::filesystem::copy_options::overwrite_existing);
    if (const auto* known = knownFaultOf(c.name)) {
        if (outcome.violations.empty()) {
            EXPECT_TRUE(known->sometimes) << "listed in SweepKnownFaults.cpp (" << known->fault
                                          << ") but passes now: the fault is mended, take the case out of the list";
        } else {
            for (const auto& violation : outcome.violations)
                EXPECT_NE(violation.find(known->shows), std::string::npos)
                    << "besides its known fault (" << known->fault << "), the case shows:\n  " << violation
                    << "\nReplay:\n" << reproduction(c, outcome);
        }
        return;
    }
    EXPECT_TRUE(outcome.violations.empty()) << lines(outcome.violations) << "Replay:\n" << reproduction(c, outcome);
}

INSTANTIATE_TEST_SUITE_P(Screens, InterruptionSweep, ::testing::ValuesIn(sweepCasesForThisBuild()),
                         [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

TEST(SweepKnownFaults, NameCasesOfTheSweep) {
    std::set<std::string> names;
    for (const auto& c : allSweepCases()) names.insert(c.name);
    for (const auto& fault : knownFaults())
        for (const char* name : fault.cases) EXPECT_TRUE(names.count(name)) << "no sweep case " << name;
}

// Every flow has the two screens another flow is launched over, and the sanitizers' share of the cases holds
// every flow, interruption and mood.
TEST(SweepCases, EveryFlowIsLaunchedOverAndTheSanitizedShareHoldsEveryKind) {
    std::map<Flow, int> launchedOver;
    for (const auto& c : allSweepCases())
        if (c.interruption == Interruption::LaunchOver) ++launchedOver[sweepScreens()[c.screen].flow];
    for (Flow flow : allFlows()) EXPECT_EQ(launchedOver[flow], 6) << flowName(flow) << ": two screens, three ends";
    std::set<Flow> flows;
    std::set<Interruption> interruptions;
    std::set<GatewayMood> moods;
    for (const auto& c : sanitizedSweepCases()) {
        flows.insert(sweepScreens()[c.screen].flow);
        interruptions.insert(c.interruption);
        moods.insert(c.mood);
    }
    EXPECT_EQ(flows.size(), allFlows().size());
    EXPECT_EQ(interruptions.size(), static_cast<std::size_t>(kInterruptionKinds));
    EXPECT_EQ(moods.size(), 4u);
}

// KS_SWEEP_SHARD=I/N takes the I-th of N runs of consecutive cases: together the shards take every case once, in
// order; a value not of that form takes every case.
TEST(SweepCases, ShardsTakeEveryCaseOnceInOrder) {
    const auto& all = allSweepCases();
    for (unsigned count : {1u, 3u, 4u, 7u}) {
        std::vector<std::string> joined;
        for (unsigned index = 1; index <= count; ++index) {
            const std::string shard = std::to_string(index) + "/" + std::to_string(count);
            for (const auto& c : shardOf(all, shard.c_str())) joined.push_back(c.name);
        }
        ASSERT_EQ(joined.size(), all.size()) << count << " shards";
        for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(joined[i], all[i].name) << count << " shards";
    }
    // Anything else takes every case: the variable unset, or not a shard of that form.
    for (const char* shard : {static_cast<const char*>(nullptr), "", "0/4", "5/4", "2/0", "2of4", "2/4x", "-1/4"})
        EXPECT_EQ(shardOf(all, shard).size(), all.size()) << (shard ? shard : "(unset)");
}

// The launches over a moving flow meet every flow's Back and teardown, every change the user confirms (the
// controls the crawler does not move among them: their screens are still in the golden list) and every overlay.
TEST(SweepCases, EveryMovingMomentIsLaunchedOver) {
    std::map<Interruption, std::set<Flow>> flows;
    std::set<std::string> changes;
    std::set<std::size_t> overlaysAsked;
    for (const auto& c : allSweepCases()) {
        flows[c.interruption].insert(sweepScreens()[c.screen].flow);
        if (c.interruption == Interruption::LaunchOverChange) changes.insert(c.touch.back());
        if (c.interruption == Interruption::LaunchOverQuestion) overlaysAsked.insert(c.screen);
    }
    for (Interruption kind : {Interruption::LaunchDuringBack, Interruption::LaunchDuringTeardown})
        EXPECT_EQ(flows[kind].size(), allFlows().size()) << interruptionName(kind);
    for (const char* change : {"tap Done", "tap 2", "tap Remove", "tap Switch on WPS", "tap Use the same settings",
                               "tap Show the 2.4 GHz name", "slider Light brightness 30", "switch Status light"})
        EXPECT_TRUE(changes.count(change)) << "no launch over the change \"" << change << "\"";
    for (std::size_t i = 0; i < sweepScreens().size(); ++i) {
        const bool overlay = sweepScreens()[i].key.rfind("overlay ", 0) == 0;
        EXPECT_TRUE(!overlay || overlaysAsked.count(i)) << "no launch over " << sweepScreens()[i].key;
    }
}

// The sweep runs with the flow scope's fallback trap on: a use of the fallback while the host's two launches run
// is the session's finding, naming the caller; with one launch, or in a launch's scope, there is none.
TEST(SweepFallbackTrap, AGuessWhileTwoLaunchesRunIsTheSessionsFinding) {
    SweepSession session(Flow::DeviceList, flowScenarios(Flow::DeviceList).front());
    ASSERT_TRUE(session.run(std::string("tap ") + flowButton(Flow::DeviceList)));
    session.wait(1);
    (void)kestrune::KSFlowScope::current();
    EXPECT_TRUE(session.takeFlowScopeFallbacks().empty()) << "one launch: the fallback answers it";
    ASSERT_TRUE(session.run(std::string("launch ") + flowKey(Flow::ExtenderSetup)));
    session.wait(1);
    const auto scope = kestrune::KSFlowScope::current();  // nothing entered: a guess
    {
        kestrune::KSFlowScope::Entered entered(scope);
        (void)kestrune::KSFlowScope::current();
    }
    const auto found = session.takeFlowScopeFallbacks();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("TestBody (SweepTests.cpp:"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("while 2 launches run"), std::string::npos) << found[0];
    session.run("cancel");
    session.run("cancel");
    session.wait(kRunOnSeconds);
    EXPECT_EQ(session.completions(), 2);
}

// A cancel (and two at once) during each kind of running screen change, in every flow: the host's completion
// once, nothing reaching the gateway after it.
class CancelDuringScreenChange : public ::testing::TestWithParam<Flow> {};

TEST_P(CancelDuringScreenChange, EndsOnceForEveryKind) {
    for (const std::string kind : {"push", "pop", "swipe", "present", "dismiss", "abandoned swipe"}) {
        for (bool twice : {false, true}) {
            CaseOutcome outcome;
            std::set<std::string> seen;
            ASSERT_TRUE(runCancelDuringChange(GetParam(), kind, twice, outcome, seen))
                << "no action of the flow starts a " << kind;
            EXPECT_TRUE(seen.count(kind == "abandoned swipe" ? "swipe" : kind)) << kind << " was not running";
            EXPECT_TRUE(outcome.violations.empty())
                << (twice ? "two cancels" : "a cancel") << " during a " << kind << ":\n"
                << lines(outcome.violations) << "Replay:\n"
                << reproduction(outcome.scenario, outcome);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flows, CancelDuringScreenChange, ::testing::ValuesIn(allFlows()),
                         [](const ::testing::TestParamInfo<Flow>& info) { return std::string(flowName(info.param)); });

}  // namespace
}  // namespace sweep
