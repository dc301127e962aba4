// The Wi-Fi test ended every way, after a result and while a test runs: the host's completion is called once,
// the host's screen is back, nothing is left presented, polling or ignoring touches.
#include "wifi_test/WifiTestSupport.h"

#include "flows/wifi_test/KSWLANTestState.h"
#include "platform/foundation/Operation.h"

using namespace kestrune;

namespace {

struct EndingCase {
    const char* name;
    bool waitForResult;
    std::function<bool(wifitest::WifiTestFixture&)> end;
};

std::ostream& operator<<(std::ostream& out, const EndingCase& c) { return out << c.name; }

bool back(wifitest::WifiTestFixture& f) { return f.ui.tapBarItem("Back"); }
bool swipe(wifitest::WifiTestFixture& f) { return f.ui.swipeBack(true); }
bool cancel(wifitest::WifiTestFixture& f) {
    f.client->cancelWLANTestFlow();
    return true;
}
bool cancelOtherFlow(wifitest::WifiTestFixture& f) {
    f.client->cancelDeviceListFlow();  // the one teardown slot serves every flow
    return true;
}
bool cancelUnderSheet(wifitest::WifiTestFixture& f) {
    if (!f.tapLearnMore()) return false;
    f.env.fastForwardBy(1.0);
    if (!f.nav->presentedViewController()) return false;
    f.client->cancelWLANTestFlow();
    return true;
}

const EndingCase kEndingCases[] = {
    {"BackAfterResult", true, back},
    {"SwipeBackAfterResult", true, swipe},
    {"HostCancelAfterResult", true, cancel},
    {"OtherFlowsCancel", true, cancelOtherFlow},
    {"HostCancelUnderLearnMore", true, cancelUnderSheet},
    {"BackWhileTesting", false, back},
    {"SwipeBackWhileTesting", false, swipe},
    {"HostCancelWhileTesting", false, cancel},
};

class WifiTestEndingTest : public wifitest::WifiTestFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(WifiTestEndingTest, EndsOnceWithNothingLeft) {
    const auto& c = GetParam();
    start(wifitest::home(wifitest::homeDocument(wifitest::phoneOn("HGW", "wifi", -70))));
    launch();
    if (c.waitForResult) {
        env.fastForwardBy(3.0);
        ASSERT_EQ(state(), KSWLANTestStateConnectionGood);
    } else {
        ASSERT_EQ(state(), KSWLANTestStateTesting);
    }
    std::weak_ptr<KSWTMainViewModel> weakModel = model();
    ASSERT_TRUE(c.end(*this)) << ui.lastFailure();
    env.runUntilIdle();
    env.fastForwardBy(10.0);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(client->rootCoordinator(KSClientFlow::WLANTest), nullptr);
    EXPECT_EQ(nav->viewControllers(), (platform::NavigationController::Stack{hostHome}));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_FALSE(ui.touchesIgnored());
    EXPECT_EQ(weakModel.lock(), nullptr) << "the test's model is gone with the flow";
    EXPECT_EQ(topologyCalls(), 1u) << "nothing asks the gateway again";
    // Nothing calls the host again later, and the teardown slot is empty.
    client->cancelWLANTestFlow();
    env.fastForwardBy(10.0);
    EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, WifiTestEndingTest, ::testing::ValuesIn(kEndingCases),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// Leaving while the lookup is still on its way cancels the lookup: its job is cancelled, and its late answer
// changes nothing, even for a model still held (here by the test) when the answer lands.
struct LeavingCase {
    const char* name;
    std::function<bool(wifitest::WifiTestFixture&)> leave;
};

std::ostream& operator<<(std::ostream& out, const LeavingCase& c) { return out << c.name; }

const LeavingCase kLeavingCases[] = {
    {"Back", back},
    {"SwipeBack", swipe},
    {"HostCancel", cancel},
};

class WifiTestLeavingTest : public wifitest::WifiTestFixture, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(WifiTestLeavingTest, LeavingWhileTheLookupIsHeldCancelsIt) {
    start(wifitest::home(wifitest::homeDocument(wifitest::phoneOn("HGW", "wifi", -70))));
    sim.injectFault(gatewaysim::Fault::delay(2.0).on("Devices.Device.HGW:topology"));
    client->launchWLANTestFlowWithNavigationController(nav, [this] { ++completions; });
    ASSERT_TRUE(env.runUntil([&] { return sim.heldRequestCount() == 1; }));
    env.fastForwardBy(0.4);  // the push ends; the gateway still holds the answer
    ASSERT_EQ(state(), KSWLANTestStateTesting);
    const auto heldModel = model();
    ASSERT_TRUE(heldModel);
    const auto lookup = std::dynamic_pointer_cast<platform::Operation>(heldModel->operationToken.lock());
    ASSERT_TRUE(lookup);
    ASSERT_FALSE(lookup->isCancelled());

    ASSERT_TRUE(GetParam().leave(*this)) << ui.lastFailure();
    env.runUntilIdle();
    EXPECT_TRUE(lookup->isCancelled());
    sim.releaseHeldRequests();  // whatever the gateway still holds is answered now
    env.fastForwardBy(10.0);    // and the outcome's 3 s would have passed
    EXPECT_EQ(heldModel->state(), KSWLANTestStateTesting) << "the late answer was applied";
    EXPECT_EQ(heldModel->topologyViewModel()->nodeViewModelsCount(), 0) << "no chain from the late answer";
    EXPECT_EQ(recorder->events, std::vector<std::string>{"state WLANTest/Testing"});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(client->rootCoordinator(KSClientFlow::WLANTest), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, WifiTestLeavingTest, ::testing::ValuesIn(kLeavingCases),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// An outcome still in its 3 s wait when the flow ends does not land, even on a model that is still held: the
// test ended with its flow, and nothing of it moves on.
class WifiTestEndedOutcomeTest : public wifitest::WifiTestFixture, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(WifiTestEndedOutcomeTest, AnOutcomeWaitingWhenTheFlowEndsDoesNotLand) {
    start(wifitest::home(wifitest::homeDocument(wifitest::phoneOn("HGW", "wifi", -70))));
    launch();  // the lookup has answered; its outcome waits
    env.fastForwardBy(1.0);
    ASSERT_EQ(state(), KSWLANTestStateTesting);
    const auto heldModel = model();
    ASSERT_TRUE(heldModel);
    ASSERT_TRUE(GetParam().leave(*this)) << ui.lastFailure();
    env.fastForwardBy(10.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(heldModel->flowEnded());
    EXPECT_EQ(heldModel->state(), KSWLANTestStateTesting) << "the outcome landed after the end";
    EXPECT_EQ(heldModel->topologyViewModel()->nodeViewModelsCount(), 0);
    heldModel->performTest();
    env.fastForwardBy(10.0);
    EXPECT_EQ(topologyCalls(), 1u) << "a test started after the end";
    EXPECT_EQ(recorder->events, std::vector<std::string>{"state WLANTest/Testing"});
}

INSTANTIATE_TEST_SUITE_P(Ways, WifiTestEndedOutcomeTest, ::testing::ValuesIn(kLeavingCases),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) { return std::string(info.param.name); });

}  // namespace
