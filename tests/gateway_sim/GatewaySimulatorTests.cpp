#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <regex>

#include "SimHttp.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/TaskEnvironment.h"

using gatewaysim::Fault;
using nlohmann::json;
using simtest::Context;
using simtest::SimHttp;

namespace {

json parse(const httplib::Result& answer) { return json::parse(answer ? answer->body : "", nullptr, false); }

bool isGatewayError(const json& body) {
    return body.is_object() && body.contains("status") && body["status"].is_null() && body.contains("errors") &&
           body["errors"].is_array() && !body["errors"].empty() && body["errors"][0].contains("error") &&
           body["errors"][0].contains("description");
}

class SimGatewayTest : public ::testing::Test {
protected:
    platform::TaskEnvironment env;
    gatewaysim::GatewaySimulator sim;

    void SetUp() override { sim.start("typical-home"); }

    SimHttp http() const { return SimHttp(sim); }

    Context login() {
        auto answer = http().login(sim.credentials().username, sim.credentials().password);
        EXPECT_TRUE(answer && answer->status == 200);
        return SimHttp::contextFrom(answer);
    }
};

TEST_F(SimGatewayTest, LoginWithTheScenarioCredentialsAnswersContextAndCookie) {
    auto answer = http().login("admin", "Harbex-4F2A-admin");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    auto body = parse(answer);
    EXPECT_EQ(body["status"], 0);
    ASSERT_TRUE(body["data"]["contextID"].is_string());
    const auto contextId = body["data"]["contextID"].get<std::string>();
    EXPECT_FALSE(contextId.empty());
    EXPECT_EQ(contextId, sim.currentContextId());
    EXPECT_EQ(body["data"]["username"], "admin");

    std::smatch cookie;
    const auto setCookie = answer->get_header_value("Set-Cookie");
    ASSERT_TRUE(std::regex_match(setCookie, cookie, std::regex("^sessid=([A-Za-z0-9]+); path=/$"))) << setCookie;

    // The context works, and two logins give different contexts.
    EXPECT_EQ(http().topology(SimHttp::contextFrom(answer))->status, 200);
    EXPECT_NE(login().id, contextId);
}

TEST_F(SimGatewayTest, RefusedLoginsGiveNeitherContextNorCookie) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    auto withParameters = [](json parameters) {
        return json{{"service", "sah.Device.Information"}, {"method", "createContext"}, {"parameters", parameters}}.dump();
    };
    const Case cases[] = {
        {"wrong password", SimHttp::loginBody("admin", "guess").dump(), 401},
        {"wrong user", SimHttp::loginBody("root", "Harbex-4F2A-admin").dump(), 401},
        {"empty password", SimHttp::loginBody("admin", "").dump(), 401},
        {"password of the wrong type", withParameters({{"username", "admin"}, {"password", 1234}}), 401},
        {"no parameters", json{{"service", "sah.Device.Information"}, {"method", "createContext"}}.dump(), 401},
        {"another method", json{{"service", "sah.Device.Information"}, {"method", "get"}}.dump(), 401},
        {"body not JSON", "username=admin&password=Harbex-4F2A-admin", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = http().post("/ws", c.body, {{"Authorization", "X-Sah-Login"}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_FALSE(answer->has_header("Set-Cookie"));
        EXPECT_TRUE(isGatewayError(parse(answer))) << answer->body;
        EXPECT_EQ(sim.currentContextId(), "");
    }
}

TEST_F(SimGatewayTest, CallsWithoutTheMatchingContextAreRefused) {
    const auto context = login();
    const auto good = SimHttp::contextHeaders(context);
    const auto cookieValue = context.cookie.substr(context.cookie.find('=') + 1);
    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
    };
    const Case cases[] = {
        {"no headers", {}, 401},
        {"no Authorization", {{"X-Context", context.id}, {"Cookie", context.cookie}}, 401},
        {"no X-Context", {{"Authorization", "X-Sah " + context.id}, {"Cookie", context.cookie}}, 401},
        {"no Cookie", {{"Authorization", "X-Sah " + context.id}, {"X-Context", context.id}}, 401},
        {"another context id", SimHttp::contextHeaders({"not-the-context", context.cookie}), 401},
        {"context id without the X-Sah prefix",
         {{"Authorization", context.id}, {"X-Context", context.id}, {"Cookie", context.cookie}}, 401},
        {"another cookie value", SimHttp::contextHeaders({context.id, "sessid=forged"}), 401},
        {"the value under another cookie name", SimHttp::contextHeaders({context.id, "other=" + cookieValue}), 401},
        {"login authorization on a call",
         {{"Authorization", "X-Sah-Login"}, {"X-Context", context.id}, {"Cookie", context.cookie}}, 401},
        {"the library's headers", good, 200},
        {"the cookie among others",
         {{"Authorization", "X-Sah " + context.id}, {"X-Context", context.id}, {"Cookie", "a=1; " + context.cookie + "; b=2"}},
         200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = http().postJson("/ws", SimHttp::topologyBody(), c.headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        if (c.status == 401) {
            EXPECT_TRUE(isGatewayError(parse(answer)));
        }
    }
    // Object calls are guarded the same way.
    EXPECT_EQ(http().postJson("/sysbus/NMC/Wifi:get", {{"parameters", json::object()}}, {})->status, 401);
}

TEST_F(SimGatewayTest, AnExpiredOrReplacedContextIsRefused) {
    const auto first = login();
    sim.expireContext();
    EXPECT_EQ(sim.currentContextId(), "");
    EXPECT_EQ(http().topology(first)->status, 401);

    const auto second = login();
    EXPECT_EQ(http().topology(second)->status, 200);
    EXPECT_EQ(http().topology(first)->status, 401);

    const auto third = login();  // a new login replaces the current context
    EXPECT_EQ(http().topology(second)->status, 401);
    EXPECT_EQ(http().topology(third)->status, 200);
}

TEST_F(SimGatewayTest, TopologyCallAnswersTheScenarioTree) {
    auto answer = http().topology(login());
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/x-sah-ws-4-call+json");
    const auto body = parse(answer);
    EXPECT_EQ(body, (json{{"status", json::array({sim.scenario().topology})}}));
    EXPECT_EQ(body["status"][0]["Key"], "HGW");

    // Another simulator, another home, side by side.
    gatewaysim::GatewaySimulator empty;
    empty.start("empty-home");
    ASSERT_NE(empty.port(), sim.port());
    SimHttp emptyHttp(empty);
    const auto context = SimHttp::contextFrom(emptyHttp.login("admin", "Harbex-4F2A-admin"));
    const auto emptyBody = parse(emptyHttp.topology(context));
    EXPECT_EQ(emptyBody["status"][0], empty.scenario().topology);
    EXPECT_EQ(emptyBody["status"][0]["Children"].size(), 2u);
}

TEST_F(SimGatewayTest, AScenarioWithoutTreeAnswersAnEmptyList) {
    auto scenario = gatewaysim::parseScenario(R"({"credentials":{"username":"u","password":"p"}})", "no-tree");
    gatewaysim::GatewaySimulator bare;
    bare.start(scenario);
    SimHttp bareHttp(bare);
    const auto context = SimHttp::contextFrom(bareHttp.login("u", "p"));
    EXPECT_EQ(parse(bareHttp.topology(context)), (json{{"status", json::array()}}));
}

TEST_F(SimGatewayTest, UnknownOrMalformedCallsAnswerLikeTheGateway) {
    const auto headers = SimHttp::contextHeaders(login());
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        int status;
        std::string info;  // expected "info" of the first error, when not empty
    };
    const Case cases[] = {
        {"unknown service", "/ws", json{{"service", "No.Such.Service"}, {"method", "get"}, {"parameters", json::object()}}.dump(),
         200, "No.Such.Service:get"},
        {"unknown method", "/ws", json{{"service", "Devices.Device.HGW"}, {"method", "explode"}}.dump(), 200,
         "Devices.Device.HGW:explode"},
        {"topology with other parameters", "/ws",
         json{{"service", "Devices.Device.HGW"}, {"method", "topology"}, {"parameters", {{"expression", "lan"}}}}.dump(), 200,
         ""},
        {"unknown object", "/sysbus/NMC/Nothing:get", R"({"parameters":{}})", 200, "NMC/Nothing:get"},
        {"object path without method", "/sysbus/NMC", R"({"parameters":{}})", 200, "NMC"},
        {"service call without method", "/ws", R"({"service":"Devices.Device.HGW"})", 400, ""},
        {"service call that is not JSON", "/ws", "<call/>", 400, ""},
        {"unknown path", "/elsewhere", "{}", 404, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = http().post(c.path, c.body, headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        const auto body = parse(answer);
        ASSERT_TRUE(isGatewayError(body)) << answer->body;
        if (!c.info.empty()) {
            EXPECT_EQ(body["errors"][0]["info"], c.info);
        }
    }

    httplib::Client client(sim.host(), sim.port());
    auto get = client.Get("/ws", headers);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 405);
}

TEST_F(SimGatewayTest, RequestLogHoldsWhatWasSentInArrivalOrder) {
    const auto context = login();
    ASSERT_TRUE(http().topology(context));
    ASSERT_TRUE(http().post("/sysbus/NMC/Wifi:get?service=webif", "not json", SimHttp::contextHeaders(context)));

    const auto log = sim.requestLog();
    ASSERT_EQ(log.size(), 3u);
    ASSERT_EQ(sim.requestCount(), 3u);

    const auto& first = log[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/ws");
    EXPECT_EQ(first.header("authorization"), "X-Sah-Login");
    EXPECT_EQ(first.header("Content-Type"), simtest::kCallType);
    EXPECT_EQ(first.callName, "sah.Device.Information:createContext");
    EXPECT_EQ(first.json, SimHttp::loginBody("admin", "Harbex-4F2A-admin"));
    EXPECT_EQ(first.body, first.json.dump());
    EXPECT_FALSE(first.hasHeader("REMOTE_ADDR"));  // only what the client sent
    EXPECT_GT(first.remotePort, 0);
    EXPECT_EQ(first.time, 0.0);  // mock time stands still

    const auto& second = log[1];
    EXPECT_EQ(second.callName, "Devices.Device.HGW:topology");
    EXPECT_EQ(second.header("Authorization"), "X-Sah " + context.id);
    EXPECT_EQ(second.header("X-Context"), context.id);
    EXPECT_EQ(second.header("Cookie"), context.cookie + ";");
    EXPECT_EQ(second.header("User-Agent"), "Kestrune (iOS; 1.0.0)");
    EXPECT_EQ(second.json["parameters"], (json{{"expression", "guest or lan"}, {"traverse", "down"}}));

    const auto& third = log[2];
    EXPECT_EQ(third.path, "/sysbus/NMC/Wifi:get");
    EXPECT_EQ(third.target, "/sysbus/NMC/Wifi:get?service=webif");
    EXPECT_EQ(third.callName, "NMC/Wifi:get");
    EXPECT_EQ(third.body, "not json");
    EXPECT_TRUE(third.json.is_discarded());

    sim.clearRequestLog();
    EXPECT_TRUE(sim.requestLog().empty());
}

TEST_F(SimGatewayTest, ObserverSeesEachRequestAsItArrives) {
    std::mutex mutex;
    std::vector<std::string> seen;
    sim.setRequestObserver([&](const gatewaysim::LoggedRequest& request) {
        std::lock_guard lock(mutex);
        seen.push_back(request.callName);
    });
    http().topology(login());
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen, (std::vector<std::string>{"sah.Device.Information:createContext", "Devices.Device.HGW:topology"}));
}

TEST_F(SimGatewayTest, StartAndStopAreSafeToRepeat) {
    EXPECT_THROW(sim.start("typical-home"), std::runtime_error);
    const int firstPort = sim.port();
    sim.stop();
    sim.stop();
    EXPECT_FALSE(sim.isRunning());
    EXPECT_EQ(sim.port(), 0);
    EXPECT_FALSE(SimHttp(sim).login("admin", "x"));

    // A fixed port; restarting serves again, with no context carried over.
    gatewaysim::GatewaySimulator other;
    other.start("empty-home");
    const int fixedPort = other.port();
    other.stop();
    sim.start("typical-home", fixedPort);
    EXPECT_EQ(sim.port(), fixedPort);
    EXPECT_NE(firstPort, 0);
    EXPECT_EQ(sim.currentContextId(), "");
    EXPECT_EQ(http().topology(login())->status, 200);
    EXPECT_THROW(other.start("no-such-scenario"), std::runtime_error);
}

TEST_F(SimGatewayTest, StopDoesNotWaitForIdleKeptAliveConnections) {
    httplib::Client client(sim.host(), sim.port());
    client.set_keep_alive(true);
    const auto body = SimHttp::loginBody("admin", "Harbex-4F2A-admin").dump();
    for (int i = 0; i < 2; ++i) {  // the second call reuses the connection
        auto answer = client.Post("/ws", {{"Authorization", "X-Sah-Login"}}, body, simtest::kCallType);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    }
    const auto log = sim.requestLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].remotePort, log[1].remotePort);

    const auto before = std::chrono::steady_clock::now();
    sim.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
}

// --- faults ---

class SimFaultTest : public SimGatewayTest {
protected:
    void SetUp() override {
        SimGatewayTest::SetUp();
        context = login();
    }

    httplib::Result topology() const { return http().topology(context); }

    std::future<httplib::Result> topologyInBackground() const {
        return std::async(std::launch::async, [http = http(), context = context] { return http.topology(context); });
    }

    // A held request must be in place before mock time moves, or its deadline counts from the later time.
    void waitUntilHeld(int count) {
        ASSERT_TRUE(env.runUntil([&] { return sim.heldRequestCount() == count; }, 2.0))
            << "held: " << sim.heldRequestCount();
    }

    Context context;
};

bool answersTheTree(const httplib::Result& answer, const gatewaysim::GatewaySimulator& sim) {
    return answer && answer->status == 200 && parse(answer) == json{{"status", json::array({sim.scenario().topology})}};
}

TEST_F(SimFaultTest, EachFaultHitsExactlyTheNextNMatchingCalls) {
    struct Case {
        const char* name;
        Fault fault;
        std::function<void(const httplib::Result&)> expectFault;
    };
    const Case cases[] = {
        {"status with empty body", Fault::httpStatus(503, 2),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 503);
             EXPECT_EQ(r->body, "");
         }},
        {"status with JSON body", Fault::httpStatus(500, 2).withJsonBody(),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 500);
             EXPECT_TRUE(isGatewayError(parse(r))) << r->body;
         }},
        {"401", Fault::httpStatus(401, 2),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 401);
         }},
        {"body not JSON", Fault::notJson(2),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 200);
             EXPECT_FALSE(r->body.empty());
             EXPECT_TRUE(parse(r).is_discarded());
         }},
        {"answer without status", Fault::noStatus(2),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 200);
             const auto body = parse(r);
             EXPECT_TRUE(body.is_object());
             EXPECT_FALSE(body.contains("status"));
         }},
        {"dropped connection", Fault::dropConnection(2), [](const httplib::Result& r) { EXPECT_FALSE(r); }},
        {"raw body", Fault::rawBody("{\"status\":\"Caf\xe9\x1b[2J\"}", 2),
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 200);
             EXPECT_EQ(r->body, "{\"status\":\"Caf\xe9\x1b[2J\"}");  // byte for byte, no JSON reader takes it
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRequestLog();
        sim.injectFault(c.fault);
        EXPECT_EQ(sim.pendingFaultCalls(), 2);
        c.expectFault(topology());
        c.expectFault(topology());
        EXPECT_EQ(sim.pendingFaultCalls(), 0);
        EXPECT_TRUE(answersTheTree(topology(), sim));
        EXPECT_EQ(sim.requestCount(), 3u);  // faulty calls are logged too
    }
}

TEST_F(SimFaultTest, MatchRestrictsTheFaultToAPathCallOrService) {
    struct Case {
        const char* match;
        bool hitsTopology;
    };
    const Case cases[] = {
        {"", true},
        {"/ws", true},
        {"Devices.Device.HGW", true},
        {"Devices.Device.HGW:topology", true},
        {"Devices.Device.HGW:get", false},
        {"Devices.Device", false},
        {"/sysbus/NMC/Wifi:get", false},
        {"NMC/Wifi:get", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.match);
        sim.clearFaults();
        sim.injectFault(Fault::httpStatus(500).on(c.match));
        auto answer = topology();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.hitsTopology ? 500 : 200);
        EXPECT_EQ(sim.pendingFaultCalls(), c.hitsTopology ? 0 : 1);
    }

    // Object calls match by path and by call name.
    sim.clearFaults();
    sim.injectFault(Fault::httpStatus(502).on("NMC/Wifi:get"));
    sim.injectFault(Fault::httpStatus(504).on("/sysbus/NMC/Led:get"));
    const auto headers = SimHttp::contextHeaders(context);
    EXPECT_EQ(http().post("/sysbus/NMC/Led:get", R"({"parameters":{}})", headers)->status, 504);
    EXPECT_EQ(http().post("/sysbus/NMC/Wifi:get", R"({"parameters":{}})", headers)->status, 502);
}

TEST_F(SimFaultTest, TheLoginIsSparedUnlessTheFaultSaysOtherwise) {
    sim.injectFault(Fault::httpStatus(503));
    auto relogin = http().login("admin", "Harbex-4F2A-admin");
    ASSERT_TRUE(relogin);
    EXPECT_EQ(relogin->status, 200);
    EXPECT_EQ(sim.pendingFaultCalls(), 1);
    context = SimHttp::contextFrom(relogin);
    EXPECT_EQ(topology()->status, 503);

    sim.injectFault(Fault::dropConnection().includingLogin());
    EXPECT_FALSE(http().login("admin", "Harbex-4F2A-admin"));
    EXPECT_EQ(sim.currentContextId(), context.id);  // the dropped login made no context
    EXPECT_EQ(topology()->status, 200);
}

TEST_F(SimFaultTest, FaultsApplyInTheOrderTheyWereInjected) {
    sim.injectFault(Fault::httpStatus(500, 1));
    sim.injectFault(Fault::httpStatus(502, 2));
    EXPECT_EQ(topology()->status, 500);
    EXPECT_EQ(topology()->status, 502);
    EXPECT_EQ(topology()->status, 502);
    EXPECT_EQ(topology()->status, 200);
    sim.injectFault(Fault::httpStatus(500, 0));  // nothing to do
    EXPECT_EQ(sim.pendingFaultCalls(), 0);
}

TEST_F(SimFaultTest, ADelayedAnswerArrivesOnlyWhenMockTimePassesTheDelay) {
    sim.injectFault(Fault::delay(10.0).on("Devices.Device.HGW:topology"));
    auto pending = topologyInBackground();
    waitUntilHeld(1);

    env.fastForwardBy(9.9);
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
    EXPECT_EQ(sim.heldRequestCount(), 1);

    env.fastForwardBy(0.2);
    EXPECT_TRUE(answersTheTree(pending.get(), sim));
    EXPECT_EQ(sim.heldRequestCount(), 0);

    // Only the next call was delayed.
    EXPECT_TRUE(answersTheTree(topology(), sim));
}

TEST_F(SimFaultTest, DelayedCallsStillCheckTheContext) {
    sim.injectFault(Fault::delay(5.0));
    auto pending = topologyInBackground();
    waitUntilHeld(1);
    sim.expireContext();
    env.fastForwardBy(5.0);
    auto answer = pending.get();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 401);
}

TEST_F(SimFaultTest, AHungCallIsClosedUnansweredWhenReleased) {
    sim.injectFault(Fault::hang());
    auto pending = topologyInBackground();
    waitUntilHeld(1);

    env.fastForwardBy(3600.0);  // time does not end a hang
    EXPECT_EQ(pending.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);

    sim.releaseHeldRequests();
    EXPECT_FALSE(pending.get());
    EXPECT_EQ(sim.heldRequestCount(), 0);
    EXPECT_TRUE(answersTheTree(topology(), sim));
}

TEST_F(SimFaultTest, ReleasingADelayAnswersAtOnce) {
    sim.injectFault(Fault::delay(60.0));
    auto pending = topologyInBackground();
    waitUntilHeld(1);
    sim.releaseHeldRequests();
    EXPECT_TRUE(answersTheTree(pending.get(), sim));
}

// A client that gives up on a held call (its time-out, a cancel) closes the connection: the hold ends then, its
// worker is free, and the call takes nothing from the gateway.
TEST_F(SimFaultTest, AHeldCallEndsWhenItsClientGivesUp) {
    const auto headers = SimHttp::contextHeaders(context);
    auto readEvents = [](const std::string& channel) {
        return json{{"service", "eventmanager"}, {"method", "get_events"}, {"parameters", {{"channelid", channel}}}};
    };
    struct Case {
        const char* name;
        std::function<json()> prepare;  // answers the body of the call to hold
    };
    std::int64_t channel = 0;
    const Case cases[] = {
        {"hang", [&] { return sim.injectFault(Fault::hang()), SimHttp::topologyBody(); }},
        {"delay", [&] { return sim.injectFault(Fault::delay(60.0)), SimHttp::topologyBody(); }},
        {"long poll",
         [&] {
             auto open = readEvents("0");
             open["parameters"]["events"] = {{{"service", "Home"}, {"event", "changed"}}};
             channel = parse(http().postJson("/ws", open, headers))["status"].value("channelid", std::int64_t{0});
             return readEvents(std::to_string(channel));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int connection = http().postAndLeaveOpen("/ws", c.prepare(), headers);
        ASSERT_GE(connection, 0);
        waitUntilHeld(1);
        ::close(connection);  // gives up
        EXPECT_TRUE(env.runUntil([&] { return sim.heldRequestCount() == 0; }, 5.0)) << sim.heldRequestCount();
        EXPECT_TRUE(answersTheTree(topology(), sim));
    }

    // What reaches the channel after its reader gave up waits for the next read.
    sim.postEvent({{"data", {{"handler", "Home"}, {"object", {{"reason", "changed"}}}}}});
    const auto next = parse(http().postJson("/ws", readEvents(std::to_string(channel)), headers));
    ASSERT_EQ(next["status"]["events"].size(), 1u) << next.dump();
    EXPECT_EQ(next["status"]["events"][0]["data"]["handler"], "Home");
}

TEST_F(SimFaultTest, StopEndsEveryHeldCallPromptly) {
    sim.injectFault(Fault::hang(2));
    sim.injectFault(Fault::delay(30.0));
    auto first = topologyInBackground();
    auto second = topologyInBackground();
    auto third = topologyInBackground();
    waitUntilHeld(3);

    const auto before = std::chrono::steady_clock::now();
    sim.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    EXPECT_FALSE(first.get());
    EXPECT_FALSE(second.get());
    EXPECT_FALSE(third.get());
    EXPECT_EQ(sim.heldRequestCount(), 0);
    EXPECT_FALSE(sim.isRunning());
}

}  // namespace
