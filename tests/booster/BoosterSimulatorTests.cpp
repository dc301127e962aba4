// The simulated gateway's booster: set by the scenario and changed over mock time by its timeline, and the
// booster taken out of the topology and put back where it was.
#include "BoosterTestSupport.h"
#include "gatewaysim/Scenario.h"
#include "services/booster/KSHXDetailsRequester.h"

using namespace kestrune;
using namespace booster;

namespace {

class BoosterTimelineTest : public BoosterFixture {
public:
    std::int64_t status() {
        std::int64_t answer = -1;
        client->checkBoosterStatusWithCompletion([&](std::int64_t s) { answer = s; });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return answer != -1; }, 60));
        return answer;
    }
    void restartWithTimeline(const json& timeline) {
        auto scenario = gatewaysim::loadScenario("typical-home");
        scenario.document["booster"]["timeline"] = timeline;
        const int port = sim.port();  // the client keeps talking to this port
        sim.stop();
        sim.start(scenario, port);
        start_ = env.now();
    }
    void advanceTo(double secondsSinceStart) { env.fastForwardTo(start_ + secondsSinceStart); }

private:
    double start_ = 0;
};

TEST_F(BoosterTimelineTest, TheScenarioTimelineChangesTheBoosterOverMockTime) {
    restartWithTimeline(json::array({
        {{"after", 10}, {"set", {{"bars", 2}}}},
        {{"after", 20}, {"set", {{"present", false}}}},
        {{"after", 30}, {"set", {{"present", true}, {"active", false}}}},
        {{"after", 40}, {"set", {{"active", true}, {"cellular", "Down"}}}},
        {{"after", 50}, {"set", {{"mptcp", {{"Status", "Error"}}}}}},
        {{"after", 60}, {"set", {{"wwanMode", "Disable"}}}},
        {{"after", 70}, {"set", {{"presenceFails", true}}}},
    }));
    const std::vector<std::pair<double, std::int64_t>> expected = {{1, 8},  {11, 7}, {21, 3}, {31, 4},
                                                                   {41, 6}, {51, 5}, {61, 2}, {71, 0}};
    for (const auto& [at, wanted] : expected) {
        advanceTo(at);
        EXPECT_EQ(status(), wanted) << "at " << at << " s";
    }
}

TEST_F(BoosterTimelineTest, ABoosterTakenOutComesBackBelowItsParent) {
    sim.changeBooster({{"present", false}});
    std::shared_ptr<KSHXHomeConnectionData> home;
    auto read = [&] {
        home = nullptr;
        client->services()->hxDetailsRequester()->requestDetailsWithSuccessHandler([&](auto, auto h) { home = h; },
                                                                                  nullptr);
        EXPECT_TRUE(env.runUntilAdvancing([&] { return home != nullptr; }, 60));
    };
    read();
    EXPECT_EQ(home->linkType(), KSHXHomeLinkTypeUnknown);
    sim.changeBoosterAfter(35.0, {{"present", true}});
    env.fastForwardBy(34.0);
    read();
    EXPECT_EQ(home->linkType(), KSHXHomeLinkTypeUnknown);
    env.fastForwardBy(2.0);
    read();
    // Back on the 5 GHz access point it hung on.
    EXPECT_EQ(home->linkType(), KSHXHomeLinkTypeWLAN);
    EXPECT_EQ(home->lanIPAddress(), std::optional<std::string>("192.168.1.45"));
    EXPECT_EQ(home->linkQuality(), 1u);
}

}  // namespace
