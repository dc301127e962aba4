/*
 * Runs a whole client session against the gateway simulator and checks that no line sent to the
 * host logger contains a secret. The session covers two logins, an event channel, a failed call
 * and a change of credentials. The fixture points the gateway host at the simulator and attaches a
 * recording logger. run drives a request through mock time. The secrets are collected afterwards
 * from the simulator's own request log, so every context header and cookie value actually sent is
 * checked.
 */
#include <gtest/gtest.h>

#include "client/KSClient.h"
#include "gateway/GatewayTestSupport.h"
#include "gateway/KSRequestEventChannel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "ui/KSBaseCoordinator.h"

using namespace kestrune;
using namespace kestrune::testing;

namespace {

class ClientWholeSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim.start("typical-home");
        KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        client = std::make_shared<KSClient>();
        client->setClientLogger(logger);
    }
    void TearDown() override {
        client->setClientLogger(nullptr);
        KSGatewaySettings::reset();
        platform::Window::key().setRootViewController(nullptr);
    }
    // Advances mock time until the completion fires, for at most 120 s; if it never fires, the
    // expectation fails and -1 is returned.
    std::int64_t run(const std::shared_ptr<KSRequest>& request) {
        std::optional<std::int64_t> result;
        request->performRequestWithCompletion([&](std::int64_t r) { result = r; });
        EXPECT_TRUE(env.runUntilAdvancing([&] { return result.has_value(); }, 120));
        return result.value_or(-1);
    }

    platform::TaskEnvironment env;
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<KSClient> client;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};

// A whole session, logged at every level the host receives: no password, context id or cookie value in any line.
TEST_F(ClientWholeSessionTest, NoSecretInAnyLogLine) {
    auto navigation = platform::NavigationController::make(std::make_shared<platform::ViewController>());
    platform::Window::key().setRootViewController(navigation);
    client->updateGatewayCredentialsWithUserName(sim.credentials().username, sim.credentials().password, 0,
                                                 "10.01.14");
    // The factory returns a bare coordinator, so the flow's session starts without any flow
    // screens.
    client->launchFlow(KSClientFlow::DeviceList, navigation, nullptr, [](auto, auto) {
        return KSFlowRoot{std::make_shared<KSBaseCoordinator>(), nullptr};
    });
    auto connector = client->services()->gatewayConnector();
    connector->setGatewayReachableByWLAN(true);

    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
    sim.expireContext();  // a second login, a second context id and cookie
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);
    auto listener = std::make_shared<KSEventListenerSAHPairing>();
    auto channel = std::make_shared<KSRequestEventChannel>(connector, 0, listener);
    EXPECT_EQ(run(channel), KSRequestResultSucceeded);
    // A reply that is not JSON, together with a policy of no retries, ends the call as FailedOther
    // and sends its error path through the logger.
    sim.injectFault(gatewaysim::Fault::notJson().on(kTopologyCall));
    EXPECT_EQ(run(std::make_shared<TestTopologyRequest>(connector, KSRequestRetryPolicyNone)),
              KSRequestResultFailedOther);
    client->updateGatewayCredentialsWithUserName("other-user", "another-Secret-9", 1, "10.00.16");
    client->cancelDeviceListFlow();
    env.runUntilIdle();

    std::vector<std::string> secrets = {sim.credentials().password, "another-Secret-9"};
    for (const auto& r : sim.requestLog()) {
        if (r.callName == kLoginCall) continue;
        secrets.push_back(r.header("X-Context"));
        const std::string cookie = r.header("Cookie");
        const auto eq = cookie.find('=');
        // Takes the text between the first '=' and the first ';'; with no ';' the rest of the
        // header is taken.
        secrets.push_back(cookie.substr(eq + 1, cookie.find(';') - eq - 1));
    }
    const auto lines = logger->snapshot();
    ASSERT_GT(lines.size(), 50u);
    for (const auto& line : lines) {
        for (const auto& secret : secrets) {
            // A value this short, or an empty one, would be found in almost any line, so it is
            // rejected first.
            ASSERT_GE(secret.size(), 3u);
            EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in: " << line;
        }
    }
}

}  // namespace
