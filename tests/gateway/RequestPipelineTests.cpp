#include <gtest/gtest.h>

#include <atomic>

#include "gateway/GatewayTestSupport.h"
#include "gateway/KSGatewayRequestOperation.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JSON.h"

using namespace kestrune;
using namespace kestrune::testing;
using gatewaysim::Fault;

namespace {

class GatewayPipelineTest : public GatewayFixture {};

TEST_F(GatewayPipelineTest, LogsInThenSendsWithTheContextHeaders) {
    auto request = std::make_shared<TestTopologyRequest>(connector);
    EXPECT_EQ(run(request), KSRequestResultSucceeded);

    auto log = sim.requestLog();
    ASSERT_EQ(log.size(), 2u);
    const auto& login = log[0];
    EXPECT_EQ(login.path, "/ws");
    EXPECT_EQ(login.header("Authorization"), "X-Sah-Login");
    EXPECT_EQ(login.header("Content-Type"), "application/x-sah-ws-4-call+json; charset=UTF-8");
    EXPECT_EQ(login.header("User-Agent"), "Kestrune (iOS; 1.0.0)");
    EXPECT_EQ(login.json, platform::JSON::parse(R"({"service":"sah.Device.Information","method":"createContext",
        "parameters":{"applicationName":"Kestrune","username":"admin","password":")" +
                                               sim.credentials().password + R"("}})"));

    const auto& call = log[1];
    const std::string context = sim.currentContextId();
    ASSERT_FALSE(context.empty());
    EXPECT_EQ(call.callName, kTopologyCall);
    EXPECT_EQ(call.header("Authorization"), "X-Sah " + context);
    EXPECT_EQ(call.header("X-Context"), context);
    EXPECT_EQ(call.header("Cookie"), *connector->cookie() + ";");
    EXPECT_EQ(call.header("Cookie").back(), ';');
    EXPECT_EQ(call.header("Content-Type"), "application/x-sah-ws-4-call+json; charset=UTF-8");
    EXPECT_EQ(call.header("User-Agent"), "Kestrune (iOS; 1.0.0)");
    EXPECT_EQ(call.json["parameters"], platform::JSON::parse(R"({"expression":"guest or lan","traverse":"down"})"));
    // The call waits 0.5 s after the login.
    EXPECT_DOUBLE_EQ(call.time - login.time, 0.5);

    // A context is kept: the next call does not log in again.
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
    EXPECT_EQ(calls(kLoginCall).size(), 1u);
}

struct RoadCase {
    const char* name;
    std::vector<Fault> faults;
    std::int64_t policy;
    bool reachableByWLAN;
    std::int64_t expectedResult;
    std::size_t expectedLogins;
    std::size_t expectedCalls;
    std::vector<double> expectedGapsBetweenCalls;  // mock seconds between consecutive topology calls
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class GatewayRoadTest : public GatewayFixture, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(GatewayRoadTest, EndsAsTheRetryRulesSay) {
    const RoadCase& c = GetParam();
    for (const auto& fault : c.faults) sim.injectFault(fault);
    connector->setGatewayReachableByWLAN(c.reachableByWLAN);
    auto request = std::make_shared<TestTopologyRequest>(connector, c.policy);
    EXPECT_EQ(run(request), c.expectedResult);
    EXPECT_EQ(calls(kLoginCall).size(), c.expectedLogins);
    auto topology = calls(kTopologyCall);
    ASSERT_EQ(topology.size(), c.expectedCalls);
    for (size_t i = 0; i < c.expectedGapsBetweenCalls.size() && i + 1 < topology.size(); ++i) {
        EXPECT_NEAR(topology[i + 1].time - topology[i].time, c.expectedGapsBetweenCalls[i], 1e-6) << "gap " << i;
    }
}

const RoadCase kRoadCases[] = {
    {"Success", {}, KSRequestRetryPolicyNormal, true, KSRequestResultSucceeded, 1, 1, {}},
    // 401 uses up one retry: 5 s later a fresh login, and 0.5 s after it the call goes again.
    {"Unauthorized_ThenFreshLogin", {Fault::httpStatus(401).on(kTopologyCall)}, KSRequestRetryPolicyNormal, true,
     KSRequestResultSucceeded, 2, 2, {5.5}},
    {"ThreeServerErrors_5sApart", {Fault::httpStatus(500, 3).on(kTopologyCall)}, KSRequestRetryPolicyNormal, true,
     KSRequestResultFailedOther, 1, 3, {5.0, 5.0}},
    // Each attempt times out after 10 s; a time-out is retried at once.
    {"ThreeTimeouts_NoWait", {Fault::hang(3).on(kTopologyCall)}, KSRequestRetryPolicyNormal, true,
     KSRequestResultFailedOther, 1, 3, {10.0, 10.0}},
    {"BodyNotJson_Retried", {Fault::notJson(3).on(kTopologyCall)}, KSRequestRetryPolicyNormal, true,
     KSRequestResultFailedOther, 1, 3, {5.0, 5.0}},
    {"NotJsonOnce_ThenSuccess", {Fault::notJson(1).on(kTopologyCall)}, KSRequestRetryPolicyNormal, true,
     KSRequestResultSucceeded, 1, 2, {5.0}},
    {"MissingStatus_FailsToParse", {Fault::noStatus(1).on(kTopologyCall)}, KSRequestRetryPolicyNormal, true,
     KSRequestResultFailedParseResponse, 1, 1, {}},
    {"LoginFails_NotOnWLAN_EndsAtOnce", {Fault::httpStatus(500).on(kLoginCall).includingLogin()},
     KSRequestRetryPolicyNormal, false, KSRequestResultFailedNetworkWLANUnreachable, 1, 0, {}},
    {"LoginFails_OnWLAN_RetriesThenAuth", {Fault::httpStatus(500, 3).on(kLoginCall).includingLogin()},
     KSRequestRetryPolicyNormal, true, KSRequestResultFailedOther, 3, 0, {}},
    {"DroppedConnection_OnWLAN_IsNetwork", {Fault::dropConnection(3).on(kTopologyCall)}, KSRequestRetryPolicyNormal,
     true, KSRequestResultFailedNetwork, 1, 3, {5.0, 5.0}},
    {"DroppedConnection_OffWLAN", {Fault::dropConnection(1).on(kTopologyCall)}, KSRequestRetryPolicyNone, false,
     KSRequestResultFailedNetworkWLANUnreachable, 1, 1, {}},
    {"PolicyNone_SendsOnce", {Fault::httpStatus(500, 3).on(kTopologyCall)}, KSRequestRetryPolicyNone, true,
     KSRequestResultFailedOther, 1, 1, {}},
};

INSTANTIATE_TEST_SUITE_P(Road, GatewayRoadTest, ::testing::ValuesIn(kRoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GatewayPipelineTest, ExpiredContextLogsInAgain) {
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
    sim.expireContext();
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
    EXPECT_EQ(calls(kLoginCall).size(), 2u);
    EXPECT_EQ(calls(kTopologyCall).size(), 3u);  // ok, 401, ok
}

TEST_F(GatewayPipelineTest, RunsOnceAndAnswersAlreadyExecutedOnTheMainQueue) {
    auto request = std::make_shared<TestTopologyRequest>(connector);
    EXPECT_EQ(run(request), KSRequestResultSucceeded);
    bool onMain = false;
    std::optional<std::int64_t> second;
    request->performRequestWithCompletion([&](std::int64_t r) {
        second = r;
        onMain = platform::DispatchQueue::isMainThread();
    });
    env.runUntilIdle();
    EXPECT_EQ(second, KSRequestResultAlreadyExecuted);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(calls(kTopologyCall).size(), 1u);
}

TEST_F(GatewayPipelineTest, OneCallInFlightAtATimeAndCancelledQueuedCallIsSkipped) {
    sim.injectFault(Fault::delay(2.0).on(kTopologyCall));
    auto first = std::make_shared<TestTopologyRequest>(connector);
    auto cancelled = std::make_shared<TestTopologyRequest>(connector);
    auto nullRequest = std::make_shared<TestNullRequest>(connector);
    auto last = std::make_shared<TestTopologyRequest>(connector);
    std::vector<std::pair<std::string, std::int64_t>> results;
    first->performRequestWithCompletion([&](auto r) { results.emplace_back("first", r); });
    cancelled->performRequestWithCompletion([&](auto r) { results.emplace_back("cancelled", r); });
    nullRequest->performRequestWithCompletion([&](auto r) { results.emplace_back("null", r); });
    last->performRequestWithCompletion([&](auto r) { results.emplace_back("last", r); });
    cancelled->cancelRequest();
    env.runUntilIdle();  // no time passes: the cancelled call does not wait for its turn to answer
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_pair(std::string("cancelled"), std::int64_t(KSRequestResultCancelled)));
    EXPECT_TRUE(env.runUntilAdvancing([&] { return results.size() == 4; }, 30));
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[1], std::make_pair(std::string("first"), std::int64_t(KSRequestResultSucceeded)));
    EXPECT_EQ(results[2], std::make_pair(std::string("null"), std::int64_t(KSRequestResultFailedOther)));
    EXPECT_EQ(results[3], std::make_pair(std::string("last"), std::int64_t(KSRequestResultSucceeded)));
    auto topology = calls(kTopologyCall);
    ASSERT_EQ(topology.size(), 2u);
    // The second call leaves only after the first (held 2 s) has answered.
    EXPECT_GE(topology[1].time - topology[0].time, 2.0);
    EXPECT_TRUE(cancelled->requestOperation()->isFinished());
}

TEST_F(GatewayPipelineTest, CancelledRequestNeverSendsAndAnswersCancelled) {
    auto request = std::make_shared<TestTopologyRequest>(connector);
    request->cancelRequest();
    EXPECT_EQ(run(request), KSRequestResultCancelled);
    EXPECT_TRUE(sim.requestLog().empty());
}

// A request cancelled while its call is in flight never reads the late answer: success or failure, it ends
// cancelled, and a failure is not retried.
class CountingTopologyRequest : public TestTopologyRequest {
public:
    using TestTopologyRequest::TestTopologyRequest;
    bool processResponse(const platform::JSON& response) override {
        ++parsed;
        return TestTopologyRequest::processResponse(response);
    }
    std::atomic<int> parsed{0};
};

TEST_F(GatewayPipelineTest, ALateAnswerToACancelledRequestIsDropped) {
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing answer" : "successful answer");
        sim.clearRequestLog();
        if (failing) sim.injectFault(Fault::httpStatus(500).on(kTopologyCall));
        auto request = std::make_shared<CountingTopologyRequest>(connector);
        std::optional<std::int64_t> result;
        sim.setRequestObserver([&](const gatewaysim::LoggedRequest& r) {
            if (r.callName == kTopologyCall) request->cancelRequest();
        });
        request->performRequestWithCompletion([&](auto r) { result = r; });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return result.has_value(); }, 30));
        sim.setRequestObserver(nullptr);
        EXPECT_EQ(result, KSRequestResultCancelled);
        EXPECT_EQ(request->parsed, 0);
        EXPECT_EQ(calls(kTopologyCall).size(), 1u);
    }
}

TEST_F(GatewayPipelineTest, ThroughTheRemoteTunnelEveryCallGoesToTheLoopbackPort) {
    KSGatewaySettings::setGatewayHost("harbex.invalid");  // the gateway itself is out of reach
    KSGatewaySettings::setTunnelLoopbackHost("127.0.0.1");
    auto tunnelled = KSGatewayConnector::make();
    tunnelled->storeCredentialsWithUserName(sim.credentials().username, sim.credentials().password);
    tunnelled->setGatewayReachableByWLAN(true);
    tunnelled->setRemoteTunnelPort(sim.port());
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(tunnelled)), KSRequestResultSucceeded);
    auto log = sim.requestLog();
    ASSERT_EQ(log.size(), 2u);
    for (const auto& r : log) EXPECT_EQ(r.target, "/ws?service=webif");
}

TEST_F(GatewayPipelineTest, RetryCountAndErrorMapping) {
    EXPECT_EQ(KSRequest::retryCountForPolicy(KSRequestRetryPolicyNormal), 2u);
    EXPECT_EQ(KSRequest::retryCountForPolicy(KSRequestRetryPolicyNone), 0u);
    EXPECT_EQ(KSRequest::retryCountForPolicy(7), 0u);
    const std::pair<std::int64_t, KSUILayerError> mapping[] = {
        {KSRequestResultSucceeded, KSUILayerErrorUnknown},
        {KSRequestResultFailedParseResponse, KSUILayerErrorUnknown},
        {KSRequestResultFailedOther, KSUILayerErrorOther},
        {KSRequestResultCancelled, KSUILayerErrorCancelled},
        {KSRequestResultAlreadyExecuted, KSUILayerErrorUnknown},
        {KSRequestResultFailedNetwork, KSUILayerErrorNetwork},
        {KSRequestResultFailedNetworkWLANUnreachable, KSUILayerErrorNotConnectedToWLAN},
        {42, KSUILayerErrorUnknown},
    };
    for (auto [result, error] : mapping) EXPECT_EQ(uiLayerErrorFromRequestResult(result), error) << result;
    EXPECT_EQ(KSRequest::emptyParametersDict(), platform::JSON::parse(R"({"parameters":{}})"));
}

TEST_F(GatewayPipelineTest, NoSecretReachesTheHostLogger) {
    auto logger = std::make_shared<RecordingLogger>();
    KSLogger::sharedInstance()->setClientLogger(logger);
    sim.injectFault(Fault::httpStatus(401).on(kTopologyCall));  // forces a second login
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
    const auto lines = logger->snapshot();
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> secrets = {sim.credentials().password, sim.currentContextId()};
    const std::string cookie = connector->cookie().value_or("");
    secrets.push_back(cookie.substr(cookie.find('=') + 1));
    for (const auto& r : sim.requestLog()) {
        if (r.callName == kLoginCall) continue;
        secrets.push_back(r.header("X-Context"));  // every context id used, old ones too
    }
    bool sawOutgoingDump = false;
    for (const auto& line : lines) {
        sawOutgoingDump |= line.find("=====Outgoing HTTP request=====") != std::string::npos;
        for (const auto& secret : secrets) {
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(line.find(secret), std::string::npos) << "secret in: " << line;
        }
    }
    EXPECT_TRUE(sawOutgoingDump);
}

}  // namespace
