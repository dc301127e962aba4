// The secrets of a login (context id, cookie value, password) in the host's log: masked in every form the
// gateway writes them, and no more secrets kept than the current logins hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway/GatewayTestSupport.h"
#include "support/TestHTTPServer.h"

using namespace kestrune;
using namespace kestrune::testing;

namespace {

struct EscapedLogin {
    const char* name;
    const char* contextID;   // as the connector reads it
    const char* rawInAnswer;  // as the gateway writes it inside the JSON answer
};

void PrintTo(const EscapedLogin& row, std::ostream* out) { *out << row.name; }

class GatewayLoginSecretsTest : public ::testing::TestWithParam<EscapedLogin> {
protected:
    void TearDown() override {
        KSLogger::sharedInstance()->setClientLogger(nullptr);
        KSGatewaySettings::reset();
    }
    platform::TaskEnvironment env;
    test::TestHTTPServer server;
};

// The raw login answer is logged: the context id must not show through in the form the gateway escaped it.
TEST_P(GatewayLoginSecretsTest, TheRawLoginAnswerMasksTheContextIdAsTheGatewayEscapedIt) {
    const auto& row = GetParam();
    const std::string body =
        std::string(R"({"status":0,"data":{"contextID":")") + row.rawInAnswer + R"(","username":"admin"}})";
    server.http().Post("/ws", [body](const httplib::Request&, httplib::Response& res) {
        res.set_header("Set-Cookie", "sessid=Cookie-Value-77; path=/");
        res.set_content(body, "application/x-sah-ws-4-call+json");
    });
    server.start();
    auto logger = std::make_shared<RecordingLogger>();
    KSLogger::sharedInstance()->setClientLogger(logger);
    KSGatewaySettings::setGatewayHost("127.0.0.1:" + std::to_string(server.port()));
    auto connector = KSGatewayConnector::make();
    connector->storeCredentialsWithUserName("admin", "Login-Pass-1");

    std::optional<bool> loggedIn;
    connector->updateContextWithCompletion([&](bool success) { loggedIn = success; });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return loggedIn.has_value(); }, 10));
    ASSERT_TRUE(*loggedIn);
    EXPECT_EQ(connector->contextID(), row.contextID);

    bool sawRawAnswer = false;
    for (const auto& line : logger->snapshot()) {
        sawRawAnswer |= line.find("Data: {\"status\":0") != std::string::npos;
        EXPECT_EQ(line.find(row.contextID), std::string::npos) << line;
        EXPECT_EQ(line.find(row.rawInAnswer), std::string::npos) << line;
        EXPECT_EQ(line.find("Cookie-Value-77"), std::string::npos) << line;
        EXPECT_EQ(line.find("Login-Pass-1"), std::string::npos) << line;
    }
    EXPECT_TRUE(sawRawAnswer);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, GatewayLoginSecretsTest,
    ::testing::Values(EscapedLogin{"SlashEscaped", "Ab12/Cd34/Ef56", R"(Ab12\/Cd34\/Ef56)"},
                      EscapedLogin{"SlashAsItIs", "Ab12/Cd34/Ef56", "Ab12/Cd34/Ef56"},
                      EscapedLogin{"QuoteAndBackslash", "Qw\"e\\rt/y9", R"(Qw\"e\\rt\/y9)"},
                      EscapedLogin{"Plain", "AbCdEf123456", "AbCdEf123456"}),
    [](const ::testing::TestParamInfo<EscapedLogin>& info) { return std::string(info.param.name); });

TEST(GatewayLoggerSecretsTest, EachFormOfASecretIsMasked) {
    struct Row {
        const char* secret;
        std::vector<std::string> forms;
    };
    const Row rows[] = {
        {"plain-secret", {"plain-secret"}},
        {"a/b/c", {"a/b/c", R"(a\/b\/c)", R"(a\\/b\\/c)", R"(a\\\/b\\\/c)"}},
        {"q\"w", {"q\"w", R"(q\"w)", R"(q\\\"w)"}},
        {"tab\there", {"tab\there", R"(tab\there)", R"(tab\\there)"}},
    };
    auto logger = KSLogger::sharedInstance();
    for (const auto& row : rows) {
        auto forms = KSLogger::maskedFormsOfSecret(row.secret);
        std::sort(forms.begin(), forms.end());
        auto expected = row.forms;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(forms, expected) << row.secret;
        logger->addSecret(row.secret);
        for (const auto& form : row.forms) {
            EXPECT_EQ(logger->maskSecrets("x " + form + " y"), "x ******** y") << form;
        }
        logger->removeSecret(row.secret);
        EXPECT_EQ(logger->maskSecrets(std::string("x ") + row.secret), std::string("x ") + row.secret);
    }
}

TEST(GatewayLoggerSecretsTest, AnOwnerReplacesItsSecretsAndAScopeEndsItsOwn) {
    auto logger = KSLogger::sharedInstance();
    const auto before = logger->maskedFormCount();
    int owner = 0;
    logger->setSecretsOfOwner(&owner, {"first-context", "first-cookie"});
    EXPECT_EQ(logger->maskSecrets("first-context first-cookie"), "******** ********");
    logger->setSecretsOfOwner(&owner, {"second-context", "second-cookie"});
    EXPECT_EQ(logger->maskSecrets("first-context second-cookie"), "first-context ********");
    EXPECT_EQ(logger->maskedFormCount(), before + 2);
    {
        const KSLogger::ScopedSecrets scoped({"answer-secret"});
        EXPECT_EQ(logger->maskSecrets("answer-secret"), "********");
    }
    EXPECT_EQ(logger->maskSecrets("answer-secret"), "answer-secret");
    logger->setSecretsOfOwner(&owner, {});
    EXPECT_EQ(logger->maskedFormCount(), before);
}

class GatewayLoginCountTest : public GatewayFixture {};

// Every login brings a new context id and cookie; the ones it replaced are masked no more, so the work done
// for each log line does not grow with the number of logins.
TEST_F(GatewayLoginCountTest, MaskingDoesNotGrowWithTheNumberOfLogins) {
    auto logger = std::make_shared<RecordingLogger>();
    KSLogger::sharedInstance()->setClientLogger(logger);
    std::vector<std::size_t> formCounts;
    std::vector<std::string> contexts;
    for (int login = 0; login < 6; ++login) {
        sim.expireContext();
        ASSERT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
        formCounts.push_back(KSLogger::sharedInstance()->maskedFormCount());
        contexts.push_back(sim.currentContextId());
    }
    EXPECT_EQ(calls(kLoginCall).size(), 6u);
    for (std::size_t i = 1; i < formCounts.size(); ++i) EXPECT_EQ(formCounts[i], formCounts[0]) << "login " << i;
    // The current context is masked; one replaced long ago is not kept.
    EXPECT_EQ(KSLogger::sharedInstance()->maskSecrets(contexts.back()), "********");
    EXPECT_EQ(KSLogger::sharedInstance()->maskSecrets(contexts.front()), contexts.front());
    for (const auto& line : logger->snapshot()) {
        for (const auto& context : contexts) EXPECT_EQ(line.find(context), std::string::npos) << line;
    }

    // A connector that goes away takes its secrets along.
    std::weak_ptr<KSGatewayConnector> gone = connector;
    connector.reset();
    env.runUntilIdle();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(KSLogger::sharedInstance()->maskSecrets(contexts.back()), contexts.back());
}

}  // namespace
