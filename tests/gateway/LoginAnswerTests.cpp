// What the connector makes of a gateway's login answer, on a real HTTP peer: an answer without a usable cookie
// or context id, or that is not JSON, fails the login with its INFO line and leaves no context, so no call is
// sent without one; a good answer logs in.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "gateway/GatewayTestSupport.h"
#include "support/TestHTTPServer.h"

using namespace kestrune;
using namespace kestrune::testing;

namespace {

constexpr const char* kGoodBody = R"({"status":0,"data":{"contextID":"Ctx-4711-Abcd","username":"admin"}})";
constexpr const char* kGoodCookie = "sessid=Cookie-Value-88; path=/";

struct LoginAnswer {
    const char* name;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// The INFO line's text that refuses the answer (a prefix), or nullptr when the answer logs in.
    const char* refusal;
};

void PrintTo(const LoginAnswer& row, std::ostream* out) { *out << row.name; }

/// The host's lines by level.
struct LevelLogger : KSClientLogger {
    std::mutex mutex;
    std::vector<std::string> info;
    std::vector<std::string> all;
    void add(const std::string& line, bool isInfo) {
        std::lock_guard lock(mutex);
        all.push_back(line);
        if (isInfo) info.push_back(line);
    }
    void ks_logDebug(const std::string& line) override { add(line, false); }
    void ks_logInfo(const std::string& line) override { add(line, true); }
    void ks_logError(const std::string& line) override { add(line, false); }
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return all;
    }
    /// How many INFO lines carry `text` as their message ("INFO: function. <text>...").
    std::size_t infoCount(const std::string& text) {
        std::lock_guard lock(mutex);
        std::size_t count = 0;
        for (const auto& line : info) count += line.rfind("INFO: ", 0) == 0 && line.find(". " + text) != std::string::npos;
        return count;
    }
};

class GatewayLoginAnswerTest : public ::testing::TestWithParam<LoginAnswer> {
protected:
    void SetUp() override {
        const LoginAnswer row = GetParam();
        server.http().Post("/ws", [this, row](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Authorization") == "X-Sah-Login") {
                const bool good = goodAnswers.load();
                ++logins;
                for (const auto& [name, value] : good ? std::vector<std::pair<std::string, std::string>>{{"Set-Cookie", kGoodCookie}}
                                                      : row.headers) {
                    res.set_header(name.c_str(), value);
                }
                res.set_content(good ? std::string(kGoodBody) : row.body, "application/x-sah-ws-4-call+json");
                return;
            }
            {
                std::lock_guard lock(mutex);
                callContexts.push_back(req.get_header_value("X-Context"));
            }
            res.set_content(R"({"status":true})", "application/x-sah-ws-4-call+json");
        });
        server.start();
        KSLogger::sharedInstance()->setClientLogger(logger);
        KSGatewaySettings::setGatewayHost("127.0.0.1:" + std::to_string(server.port()));
        connector = KSGatewayConnector::make();
        connector->storeCredentialsWithUserName("admin", "Login-Pass-2");
    }
    void TearDown() override {
        KSLogger::sharedInstance()->setClientLogger(nullptr);
        KSGatewaySettings::reset();
    }

    bool logIn() {
        // The completion runs on the session's thread: 0 while it has not, then 1 (failed) or 2 (logged in).
        auto answer = std::make_shared<std::atomic<int>>(0);
        connector->updateContextWithCompletion([answer](bool success) { answer->store(success ? 2 : 1); });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return answer->load() != 0; }, 10));
        return answer->load() == 2;
    }
    std::vector<std::string> calls() {
        std::lock_guard lock(mutex);
        return callContexts;
    }

    platform::TaskEnvironment env;
    test::TestHTTPServer server;
    std::atomic<bool> goodAnswers{true};
    std::atomic<int> logins{0};
    std::mutex mutex;
    std::vector<std::string> callContexts;  // the X-Context of each call other than a login
    std::shared_ptr<LevelLogger> logger = std::make_shared<LevelLogger>();
    std::shared_ptr<KSGatewayConnector> connector;
};

TEST_P(GatewayLoginAnswerTest, ARefusalFailsWithItsLineAndLeavesNoContext) {
    const LoginAnswer& row = GetParam();
    const std::vector<std::string> refusals = {"Cookie string is empty!", "Context ID value is not found!",
                                               "Could not parse JSON response. Error ("};

    // A context from an earlier login is there to be lost.
    ASSERT_TRUE(logIn());
    ASSERT_TRUE(connector->contextAvailable());
    goodAnswers = false;

    EXPECT_EQ(logIn(), row.refusal == nullptr);
    if (row.refusal) {
        EXPECT_FALSE(connector->contextAvailable());
        EXPECT_EQ(connector->contextID().value_or(""), "");
        EXPECT_EQ(connector->cookie().value_or(""), "");
        for (const auto& refusal : refusals) {
            EXPECT_EQ(logger->infoCount(refusal), refusal == row.refusal ? 1u : 0u) << refusal;
        }
    } else {
        EXPECT_EQ(connector->contextID(), std::optional<std::string>("Ctx-4711-Abcd"));
        EXPECT_EQ(connector->cookie(), std::optional<std::string>("sessid=Cookie-Value-88"));
        for (const auto& refusal : refusals) EXPECT_EQ(logger->infoCount(refusal), 0u) << refusal;
    }

    // A call needs a context: after a refusal it logs in again, is refused again and is never sent.
    auto request = std::make_shared<TestTopologyRequest>(connector);
    std::optional<std::int64_t> result;
    request->performRequestWithCompletion([&](std::int64_t r) { result = r; });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return result.has_value(); }, 30));
    if (row.refusal) {
        EXPECT_EQ(*result, KSRequestResultFailedNetworkWLANUnreachable);
        EXPECT_EQ(logins.load(), 3);
        EXPECT_TRUE(calls().empty());
        EXPECT_FALSE(connector->contextAvailable());
    } else {
        EXPECT_EQ(*result, KSRequestResultSucceeded);
        EXPECT_EQ(logins.load(), 2);
        EXPECT_EQ(calls(), std::vector<std::string>{"Ctx-4711-Abcd"});
    }
    // Nothing of the answers' secrets reaches the host.
    for (const auto& line : logger->snapshot()) {
        EXPECT_EQ(line.find("Cookie-Value-88"), std::string::npos) << line;
        EXPECT_EQ(line.find("Ctx-4711-Abcd"), std::string::npos) << line;
    }
}

const std::vector<std::pair<std::string, std::string>> kCookie = {{"Set-Cookie", kGoodCookie}};

INSTANTIATE_TEST_SUITE_P(
    Answers, GatewayLoginAnswerTest,
    ::testing::Values(
        LoginAnswer{"NoSetCookie", {}, kGoodBody, "Cookie string is empty!"},
        LoginAnswer{"EmptySetCookie", {{"Set-Cookie", ""}}, kGoodBody, "Cookie string is empty!"},
        LoginAnswer{"CookieWithoutValue", {{"Set-Cookie", "sessid=; path=/"}}, kGoodBody, "Cookie string is empty!"},
        LoginAnswer{"NoContextID", kCookie, R"({"status":0,"data":{"username":"admin"}})",
                    "Context ID value is not found!"},
        LoginAnswer{"NoData", kCookie, R"({"status":0})", "Context ID value is not found!"},
        LoginAnswer{"EmptyContextID", kCookie, R"({"status":0,"data":{"contextID":""}})",
                    "Context ID value is not found!"},
        LoginAnswer{"NumericContextID", kCookie, R"({"status":0,"data":{"contextID":4711}})",
                    "Context ID value is not found!"},
        LoginAnswer{"NullContextID", kCookie, R"({"status":0,"data":{"contextID":null}})",
                    "Context ID value is not found!"},
        LoginAnswer{"BodyNotJSON", kCookie, "<html>Welcome</html>", "Could not parse JSON response. Error ("},
        LoginAnswer{"Good", kCookie, kGoodBody, nullptr}),
    [](const ::testing::TestParamInfo<LoginAnswer>& info) { return std::string(info.param.name); });

}  // namespace
