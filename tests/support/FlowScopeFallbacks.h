#pragma once
// Every test executable traps the flow scope's fallback while launches overlap (KSFlowScope::setFallbackTrap,
// installed when the test support loads): a use of KSFlowScope::current() with nothing entered while two or more
// launches run fails the test that made it, with the caller it names. A FlowScopeFallbacks takes the reports
// instead while it lives (the innermost one, on any thread), for a test that shows the trap or a run that lists
// them as its own findings (the sweep); what it has not handed out when it goes fails the running test.
//
//   kestrune::testing::FlowScopeFallbacks fallbacks;
//   ...                                             // two launches, a use of the fallback
//   EXPECT_THAT(fallbacks.take(), ElementsAre(HasSubstr("reset (KSSession.cpp:")));
#include <mutex>
#include <string>
#include <vector>

namespace kestrune::testing {

class FlowScopeFallbacks {
public:
    FlowScopeFallbacks();
    ~FlowScopeFallbacks();
    FlowScopeFallbacks(const FlowScopeFallbacks&) = delete;
    FlowScopeFallbacks& operator=(const FlowScopeFallbacks&) = delete;

    /// The reports so far, each "<caller> while <n> launches run", and forgets them.
    std::vector<std::string> take();

private:
    friend struct FallbackTrapInstaller;
    void add(std::string report);

    std::mutex mutex_;
    std::vector<std::string> reports_;
};

}  // namespace kestrune::testing
