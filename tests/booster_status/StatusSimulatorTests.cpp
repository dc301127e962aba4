// The simulated booster's home link and presence changed over mock time by the scenario's timeline, as the
// status table follows them from one refresh to the next.
#include "StatusTestSupport.h"
#include "gatewaysim/Scenario.h"

using namespace kestrune;
using namespace booster;

namespace {

class StatusTimelineTest : public StatusFixture {
public:
    void restartWithTimeline(const json& timeline) {
        auto scenario = gatewaysim::loadScenario("typical-home");
        scenario.document["booster"]["timeline"] = timeline;
        const int port = sim.port();  // the client keeps talking to this port
        sim.stop();
        sim.start(scenario, port);
    }
};

TEST_F(StatusTimelineTest, TheTableFollowsTheBoostersSignalLinkAndPresenceOverMockTime) {
    restartWithTimeline(json::array({
        {{"after", 3}, {"set", {{"signal", -85}}}},
        {{"after", 8}, {"set", {{"link", "ethernet"}}}},
        {{"after", 13}, {"set", {{"active", false}}}},
        {{"after", 18}, {"set", {{"active", true}, {"link", "wlan"}, {"signal", -55}, {"bars", 1}}}},
    }));
    const double start = env.now();
    const double shown = launchToStatusTable();
    ASSERT_LT(shown - start, 3.0);
    struct Step {
        const char* name;
        std::string booster;  // the booster row as the UI driver reads it
        std::string harbex;   // the gateway row
    };
    const std::string goodBooster =
        "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
        "image:mobileSignalStrength4 | ";
    const std::vector<Step> steps = {
        {"weak Wi-Fi", goodBooster + "image:wlanConnectionBottomLine",
         "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | Wi-Fi | Wi-Fi signal: | Weak | "
         "image:wlanStrengthLevel1 | image:exclamationOrange"},
        {"cable", goodBooster + "image:ethernetConnectionLine",
         "image:ethernetConnectionLine | image:harbexOrion | Harbex | Connection: | Cable | Status: | Connected"},
        {"offline", "image:skyrel | Skyrel | Offline", "image:harbexOrion | Harbex"},
        {"back on strong Wi-Fi with one bar",
         "image:mobileConnectionLine | image:skyrel | Skyrel | Mobile network: | Connected | "
         "image:mobileSignalStrength1 | image:exclamationOrange | image:wlanConnectionBottomLine",
         "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | Wi-Fi | Wi-Fi signal: | Good | "
         "image:wlanStrengthLevel3"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        env.fastForwardTo(shown + 5.0 * double(i + 1) + 0.5);
        env.runUntilIdle();
        const auto now = rows();
        ASSERT_EQ(now.size(), 3u);
        EXPECT_EQ(now[1], steps[i].booster);
        EXPECT_EQ(now[2], steps[i].harbex);
    }
}

// A booster node without an interface: the details read an unknown link.
TEST_F(StatusTimelineTest, ABoosterWithoutAnInterfaceHasAnUnknownLink) {
    sim.changeBooster({{"link", "none"}});
    launchToStatusTable();
    EXPECT_EQ(rows()[2], "image:wlanConnectionTopLine | image:harbexOrion | Harbex | Connection: | -");
}

}  // namespace
