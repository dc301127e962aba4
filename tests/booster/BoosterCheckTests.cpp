// The booster configuration check, the presence check and the details requester against the simulated
// gateway: each gateway condition and the status it gives, the public status query, cancelled checks, and the
// two links of the status table.
#include "BoosterTestSupport.h"
#include "services/booster/KSHXConfigurationChecker.h"
#include "services/booster/KSHXDetailsRequester.h"
#include "services/booster/KSHXPresenceChecker.h"

using namespace kestrune;
using namespace booster;
using gatewaysim::Fault;

namespace {

// Names of the four gateway reads in the order the booster check makes them; callNames() is
// compared against lists built from these.
const std::string kMode = "NMC/WWAN:getWWanMode";
const std::string kPresence = "Devices:get";
const std::string kMPTCP = "MultipathTCP:get";
const std::string kDeviceInfo = "NetWWAN/Device/wwan:getResults";
using Calls = std::vector<std::string>;

// One condition: the change made to the simulated booster, the single status the public query must
// answer, and the exact sequence of gateway calls that must have been made.
struct StatusCase {
    const char* name;
    json change;  // applied to the typical home (MPTCP, booster present and active, MPTCP running, up, 4 bars)
    std::int64_t status;
    Calls calls;
};

// Lets gtest print a failing case by its name rather than dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const StatusCase& c) { return out << c.name; }

class BoosterStatusTest : public BoosterFixture, public ::testing::WithParamInterface<StatusCase> {};

// Exactly one answer is required: runUntilIdle after the first answer gives any second answer or
// extra gateway call time to show up before the checks.
TEST_P(BoosterStatusTest, ConditionGivesItsStatusThroughThePublicQuery) {
    const auto& c = GetParam();
    sim.changeBooster(c.change);
    std::vector<std::int64_t> answers;
    client->checkBoosterStatusWithCompletion([&](std::int64_t status) { answers.push_back(status); });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return !answers.empty(); }, 60));
    env.runUntilIdle();
    EXPECT_EQ(answers, std::vector<std::int64_t>({c.status}));
    EXPECT_EQ(callNames(), c.calls);
}

// The chain stops as soon as a read decides the status: kTwo when the mode or the booster's
// presence settles it, kThree at the MultipathTCP read, kFour only when cellular state and bars
// are needed.
const Calls kTwo = {kMode, kPresence};
const Calls kThree = {kMode, kPresence, kMPTCP};
const Calls kFour = {kMode, kPresence, kMPTCP, kDeviceInfo};

// Read the rows as traces. Suspended MultipathTCP stops after three calls with 5. Two bars reads
// all four and gives 7. Three bars gives 8, the same as the typical home's four. A disabled or
// unknown mode with an active booster still gives 2.
INSTANTIATE_TEST_SUITE_P(
    Conditions, BoosterStatusTest,
    ::testing::Values(
        StatusCase{"ModeDisabledBoosterAbsent", {{"wwanMode", "Disable"}, {"present", false}}, 1, kTwo},
        StatusCase{"ModeDisabledBoosterInactive", {{"wwanMode", "Disable"}, {"active", false}}, 1, kTwo},
        StatusCase{"ModeDisabledBoosterActive", {{"wwanMode", "Disable"}}, 2, kTwo},
        StatusCase{"ModeUnknownBoosterActive", {{"wwanMode", "Something else"}}, 2, kTwo},
        StatusCase{"MPTCPBoosterAbsent", {{"present", false}}, 3, kTwo},
        StatusCase{"MPTCPBoosterInactive", {{"active", false}}, 4, kTwo},
        StatusCase{"MultipathTCPDisabled", {{"mptcp", {{"Enable", false}}}}, 5, kThree},
        StatusCase{"MultipathTCPSuspended", {{"mptcp", {{"Status", "Suspended"}}}}, 5, kThree},
        StatusCase{"MultipathTCPRunningButNotEnabled", {{"mptcp", {{"Enable", false}, {"Status", "Running"}}}}, 5, kThree},
        StatusCase{"CellularDown", {{"cellular", "Down"}}, 6, kFour},
        StatusCase{"CellularUpTwoBars", {{"bars", 2}}, 7, kFour},
        StatusCase{"CellularUpThreeBars", {{"bars", 3}}, 8, kFour},
        StatusCase{"TypicalHome", json::object(), 8, kFour}),
    [](const auto& info) { return std::string(info.param.name); });

// A step that fails, and the full call log expected once the check gives up, retries included.
struct FailureCase {
    const char* name;
    std::string failingCall;
    Calls calls;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

// A failed check: the public query answers 0 after exactly `calls`, and the details check answers Error.
class BoosterStatusFailureFixture : public BoosterFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    // The logger is attached only around the public query and removed before the details check, so
    // the single failure line counted comes from the query alone.
    void expectAFailedCheck(const Calls& calls) {
        std::vector<std::int64_t> answers;
        auto logger = std::make_shared<LineRecorder>();
        client->setClientLogger(logger);
        client->checkBoosterStatusWithCompletion([&](std::int64_t status) { answers.push_back(status); });
        ASSERT_TRUE(env.runUntilAdvancing([&] { return !answers.empty(); }, 60));
        env.runUntilIdle();
        client->setClientLogger(nullptr);
        EXPECT_EQ(answers, std::vector<std::int64_t>({0}));
        EXPECT_EQ(callNames(), calls);
        // The public query's own line about the failure is DEBUG, as every line of the client is.
        const auto failed = logger->linesWith("Booster status check failed");
        ASSERT_EQ(failed.size(), 1u);
        // rfind with position 0 is a starts-with test, so the line must begin with the DEBUG
        // prefix and the method name.
        EXPECT_EQ(failed[0].rfind("DEBUG: KSClient::checkBoosterStatusWithCompletion. Booster status check failed: ", 0),
                  0u)
            << failed[0];

        // The details check runs its own chain afterwards. For any failing step it must answer
        // Error exactly once.
        std::vector<std::uint64_t> details;
        client->services()->hxConfigurationChecker()->checkIfBoosterDetailsCanBeShownWithCompletionHandler(
            [&](std::uint64_t status) { details.push_back(status); });
        ASSERT_TRUE(env.runUntilAdvancing([&] { return !details.empty(); }, 60));
        env.runUntilIdle();
        EXPECT_EQ(details, std::vector<std::uint64_t>({KSHXBoosterDetailsStatusError}));
    }
};

// An empty subclass, so the failure and refusal suites share expectAFailedCheck but get separate
// test names.
class BoosterStatusFailureTest : public BoosterStatusFailureFixture {};

// Any failed step ends the chain: the public query answers 0 and the details check Error.
TEST_P(BoosterStatusFailureTest, AFailedStepGivesZeroAndTheErrorDetailsStatus) {
    // The named read answers with a body that is not JSON. The expected logs show it tried three
    // times before the chain ends, e.g. Presence gives one mode call then three presence calls.
    sim.injectFault(Fault::notJson(100).on(GetParam().failingCall));
    expectAFailedCheck(GetParam().calls);
}

// Each read has the normal retry policy: the failing read is tried three times.
INSTANTIATE_TEST_SUITE_P(
    Steps, BoosterStatusFailureTest,
    ::testing::Values(FailureCase{"WWANMode", kMode, {kMode, kMode, kMode}},
                      FailureCase{"Presence", kPresence, {kMode, kPresence, kPresence, kPresence}},
                      FailureCase{"MultipathTCP", kMPTCP, {kMode, kPresence, kMPTCP, kMPTCP, kMPTCP}},
                      FailureCase{"DeviceInfo", kDeviceInfo, {kMode, kPresence, kMPTCP, kDeviceInfo, kDeviceInfo, kDeviceInfo}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Refusals reuse the failure helper: same answer 0, same Error details, but a different call log.
class BoosterStatusRefusalTest : public BoosterStatusFailureFixture {};

// The gateway refuses a read with HTTP 200 and {"status":null,"errors":[...]}: that is a failed check, never a
// booster status read from the refusal ("unknown mode" gave 2, "not enabled" gave 5).
TEST_P(BoosterStatusRefusalTest, ARefusedReadIsAFailureNotAStatus) {
    // An HTTP 200 with a JSON body is refused by its content. The expected logs show each refused
    // read made once and nothing after it.
    sim.injectFault(Fault::httpStatus(200, 100).withJsonBody().on(GetParam().failingCall));
    expectAFailedCheck(GetParam().calls);
}

// An unreadable answer is not retried: the chain stops at the refused read.
INSTANTIATE_TEST_SUITE_P(
    Reads, BoosterStatusRefusalTest,
    ::testing::Values(FailureCase{"WWANMode", kMode, {kMode}}, FailureCase{"Presence", kPresence, {kMode, kPresence}},
                      FailureCase{"MultipathTCP", kMPTCP, {kMode, kPresence, kMPTCP}},
                      FailureCase{"DeviceInfo", kDeviceInfo, {kMode, kPresence, kMPTCP, kDeviceInfo}}),
    [](const auto& info) { return std::string(info.param.name); });

// Booster status to details status. Only 4 maps to 1, and 6, 7 and 8 map to 0. Every other value,
// including the out-of-range -1 and 9, maps to 2.
TEST(BoosterDetailsStatusTest, EachBoosterStatusMapsToItsDetailsStatus) {
    const std::vector<std::pair<std::int64_t, std::uint64_t>> table = {
        {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 1}, {5, 2}, {6, 0}, {7, 0}, {8, 0}, {9, 2}};
    for (const auto& [status, details] : table)
        EXPECT_EQ(KSHXConfigurationChecker::boosterDetailsStatusFromBoosterStatus(status), details) << status;
    // Signal quality 0 gives 7 and 1 gives 8, matching the two-bar and three-bar rows of the
    // status table.
    EXPECT_EQ(KSHXConfigurationCheckerOperation::boosterStatusForSignalQuality(0), 7);
    EXPECT_EQ(KSHXConfigurationCheckerOperation::boosterStatusForSignalQuality(1), 8);
}

using BoosterCheckTest = BoosterFixture;

// A check cancelled while its first read is on the way calls no handler and sends nothing more.
TEST_F(BoosterCheckTest, ACancelledCheckDropsItsLateAnswer) {
    // Delaying the mode read by 6 keeps it on the way long enough to cancel it there.
    sim.injectFault(Fault::delay(6.0).on(kMode));
    int calls = 0;
    auto token = client->services()->hxConfigurationChecker()->checkForIssuesWithSuccessHandler(
        [&](std::int64_t) { ++calls; }, [&](KSUILayerError) { ++calls; });
    // One held request means the mode read has been sent and has not answered yet.
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 60));
    token->cancel();
    // Moving past the 6 delay lets the late answer arrive, so a handler that was not dropped would
    // run here.
    env.fastForwardBy(10.0);
    env.runUntilIdle();
    EXPECT_EQ(calls, 0);
    // Only the single mode call: cancelling stopped both the retry and the presence read that
    // would follow.
    EXPECT_EQ(callNames(), Calls({kMode}));
    // The queue moved on: the next check runs and answers.
    std::int64_t status = -1;
    // The failure handler may be nullptr. -1 marks "no answer yet" because the typical home
    // answers 8.
    client->services()->hxConfigurationChecker()->checkForIssuesWithSuccessHandler(
        [&](std::int64_t s) { status = s; }, nullptr);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return status != -1; }, 60));
    EXPECT_EQ(status, 8);
}

// Cancelling a job, or a presence read, ends the read on its way: no retry follows, no handler is called, and
// the gateway's one-at-a-time queue is free at once for the next call.
TEST_F(BoosterCheckTest, CancellingAJobEndsItsReadAndFreesTheGateway) {
    // Each row names the gateway call to hold and starts a job that returns its cancel token.
    struct Case {
        const char* name;
        std::string heldCall;
        // The counter is a shared_ptr captured by value, so a handler that ran late would still
        // touch live memory after its row ends.
        std::function<std::shared_ptr<KSCancelableOperationProtocol>(KSServicesProvider&, std::shared_ptr<int>)> start;
    };
    const std::vector<Case> cases = {
        {"Check", kMode,
         [](KSServicesProvider& s, std::shared_ptr<int> calls) {
             return s.hxConfigurationChecker()->checkForIssuesWithSuccessHandler([calls](std::int64_t) { ++*calls; },
                                                                                [calls](KSUILayerError) { ++*calls; });
         }},
        {"Details", kDeviceInfo,
         [](KSServicesProvider& s, std::shared_ptr<int> calls) {
             return s.hxDetailsRequester()->requestDetailsWithSuccessHandler([calls](auto, auto) { ++*calls; },
                                                                            [calls](KSUILayerError) { ++*calls; });
         }},
        {"Presence", kPresence,
         [](KSServicesProvider& s, std::shared_ptr<int> calls) {
             return s.hxPresenceChecker()->requestBoosterPresenceWithSuccessHandler(
                 [calls](bool) { ++*calls; }, [calls](KSUILayerError) { ++*calls; });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRequestLog();
        // hang(1) holds one request on the call with no answer until releaseHeldRequests.
        sim.injectFault(Fault::hang(1).on(c.heldCall));
        // Held requests pile up across rows, so the wait is for one more than the count before
        // this row's job starts.
        const int held = sim.heldRequestCount();  // the gateway keeps holding what earlier rows cancelled
        auto calls = std::make_shared<int>(0);
        auto token = c.start(*client->services(), calls);
        ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == held + 1; }, 5));
        token->cancel();
        env.runUntilIdle();
        // The next call goes out and answers at once, while the gateway still holds the cancelled one.
        const double cancelled = env.now();
        auto present = std::make_shared<std::optional<bool>>();
        client->services()->hxPresenceChecker()->requestBoosterPresenceWithSuccessHandler(
            [present](bool p) { *present = p; }, nullptr);
        ASSERT_TRUE(env.runUntilAdvancing([&] { return present->has_value(); }, 60));
        EXPECT_LT(env.now() - cancelled, 0.5);
        // Sixty more gives any retry or late handler of the cancelled job time to appear before
        // the counts.
        env.fastForwardBy(60.0);
        env.runUntilIdle();
        EXPECT_EQ(*calls, 0);
        const auto names = callNames();
        // The held call was sent once and never retried. In the Presence row the follow-up
        // presence read adds a second entry.
        EXPECT_EQ(std::count(names.begin(), names.end(), c.heldCall), c.heldCall == kPresence ? 2 : 1)
            << ::testing::PrintToString(names);
    }
    // Lets go of everything held across the rows so nothing is still pending when the fixture
    // ends.
    sim.releaseHeldRequests();
    env.runUntilIdle();
}

// The presence checker answers true only for a booster that is both present and active. A failed
// read goes to the failure handler instead.
TEST_F(BoosterCheckTest, PresenceCheckerAnswersPresentAndActiveOnly) {
    struct Case {
        const char* name;
        json change;
        std::optional<bool> present;  // null: the failure handler
    };
    const std::vector<Case> cases = {
        {"PresentAndActive", {{"present", true}, {"active", true}}, true},
        {"PresentInactive", {{"present", true}, {"active", false}}, false},
        {"Absent", {{"present", false}}, false},
        {"ReadFails", {{"present", true}, {"active", true}, {"presenceFails", true}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Booster changes carry over between rows, so the failing flag set by the last row is
        // cleared before each row applies its own change.
        sim.changeBooster({{"presenceFails", false}});
        sim.changeBooster(c.change);
        std::optional<bool> answer;
        std::optional<KSUILayerError> error;
        client->services()->hxPresenceChecker()->requestBoosterPresenceWithSuccessHandler(
            [&](bool present) { answer = present; }, [&](KSUILayerError e) { error = e; });
        ASSERT_TRUE(env.runUntilAdvancing([&] { return answer || error; }, 60));
        env.runUntilIdle();
        EXPECT_EQ(answer, c.present);
        // Exactly one handler runs: the failure handler when the row expects no answer, the
        // success handler otherwise.
        EXPECT_EQ(error.has_value(), !c.present.has_value());
    }
}

// Expected mobile link: status, type and signal strength as the details requester reports them.
struct MobileCase {
    const char* name;
    json change;
    std::uint64_t status, type, signalStrength;
};

TEST_F(BoosterCheckTest, DetailsRequesterReadsBothLinks) {
    // From the rows: status is 1 for Up and 0 for Down, and type is 1 only for LTE. Bars pass
    // through as signal strength when the link is up and in range (3, 4 and 5 shown). Six bars,
    // zero bars or a down link give 0.
    const std::vector<MobileCase> cases = {
        {"UpLTEFourBars", {{"cellular", "Up"}, {"bars", 4}}, 1, 1, 4},
        {"UpFiveBars", {{"cellular", "Up"}, {"bars", 5}}, 1, 1, 5},
        {"UpSixBarsIsOutOfRange", {{"cellular", "Up"}, {"bars", 6}}, 1, 1, 0},
        {"UpNoBars", {{"cellular", "Up"}, {"bars", 0}}, 1, 1, 0},
        {"DownFourBars", {{"cellular", "Down"}, {"bars", 4}}, 0, 1, 0},
        {"NotLTE", {{"cellular", "Up"}, {"bars", 3}, {"wwan", {{"cellularTechnology", {{"Value", "UMTS"}}}}}}, 1, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.changeBooster(c.change);
        std::shared_ptr<KSHXMobileConnectionData> mobile;
        std::shared_ptr<KSHXHomeConnectionData> home;
        client->services()->hxDetailsRequester()->requestDetailsWithSuccessHandler(
            [&](auto m, auto h) {
                mobile = m;
                home = h;
            },
            nullptr);
        ASSERT_TRUE(env.runUntilAdvancing([&] { return mobile != nullptr; }, 60));
        EXPECT_EQ(mobile->status(), c.status);
        EXPECT_EQ(mobile->type(), c.type);
        EXPECT_EQ(mobile->signalStrength(), c.signalStrength);
        // The typical home's booster hangs on the 5 GHz Wi-Fi at -66 dBm.
        ASSERT_TRUE(home);
        EXPECT_EQ(home->linkType(), KSHXHomeLinkTypeWLAN);
        EXPECT_EQ(home->linkQuality(), 1u);
        EXPECT_EQ(home->lanIPAddress(), std::optional<std::string>("192.168.1.45"));
        EXPECT_EQ(home->networkStatus(), 0u);
        // Restores LTE after every row because changes carry over and the NotLTE row's technology
        // would otherwise stay set.
        sim.changeBooster({{"wwan", {{"cellularTechnology", {{"Value", "LTE"}}}}}});
    }
}

// Without a booster node the request still succeeds: the home link is unknown, quality 0 and no
// LAN address.
TEST_F(BoosterCheckTest, DetailsWithoutABoosterNodeAndAFailedTopology) {
    sim.changeBooster({{"present", false}});
    std::shared_ptr<KSHXHomeConnectionData> home;
    client->services()->hxDetailsRequester()->requestDetailsWithSuccessHandler([&](auto, auto h) { home = h; }, nullptr);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return home != nullptr; }, 60));
    EXPECT_EQ(home->linkType(), KSHXHomeLinkTypeUnknown);
    EXPECT_EQ(home->linkQuality(), 0u);
    EXPECT_FALSE(home->lanIPAddress());

    // The topology read fails after a good device-info read: only the failure handler, after one attempt each.
    sim.clearRequestLog();
    // A 500 on the topology read, which the details requester makes after its device-info read.
    sim.injectFault(Fault::httpStatus(500, 1).on("Devices.Device.HGW:topology"));
    int successes = 0;
    std::optional<KSUILayerError> error;
    client->services()->hxDetailsRequester()->requestDetailsWithSuccessHandler([&](auto, auto) { ++successes; },
                                                                              [&](KSUILayerError e) { error = e; });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return error.has_value(); }, 60));
    env.runUntilIdle();
    EXPECT_EQ(successes, 0);
    // One attempt each: the failed topology read is not retried, and only the failure handler ran.
    EXPECT_EQ(callNames(), Calls({kDeviceInfo, "Devices.Device.HGW:topology"}));
}

// Wi-Fi signal quality to link quality: 0 and 1 give 0, 2 gives 1, 3 gives 2, and 4 and 5 give 3.
TEST(BoosterHomeLinkTest, WiFiSignalQualityBecomesLinkQuality) {
    const std::vector<std::pair<std::int64_t, std::uint64_t>> table = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}};
    for (const auto& [signal, link] : table)
        EXPECT_EQ(KSHXHomeConnectionData::homeConnectionLinkQualityForWLANSignalQuality(signal), link) << signal;
}

}  // namespace
