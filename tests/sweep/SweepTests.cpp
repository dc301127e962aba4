// The interruption sweep: every screen of every flow, each interruption, on a gateway that answers, fails or
// is slow (see SweepCases.h). A case that fails prints the terminal-host script that replays it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "sweep/SweepCases.h"
#include "sweep/SweepKnownFaults.h"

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
    const char* known = knownFaultOf(c.name);
    if (known) {
        EXPECT_FALSE(outcome.violations.empty())
            << "listed as failing (" << known << ") but passes now: take it out of SweepKnownFaults.cpp";
        return;
    }
    EXPECT_TRUE(outcome.violations.empty()) << lines(outcome.violations) << "Replay:\n" << reproduction(c, outcome);
}

INSTANTIATE_TEST_SUITE_P(Screens, InterruptionSweep, ::testing::ValuesIn(sweepCasesForThisBuild()),
                         [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sweep
