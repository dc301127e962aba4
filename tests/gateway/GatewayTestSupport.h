/*
 * Provides test doubles and a fixture shared by the gateway tests. It has two minimal KSRequest
 * subclasses, a logger that keeps every host line under a mutex, and GatewayFixture.
 * GatewayFixture starts the simulator, points the gateway settings at its host and port, and makes
 * a connector with the scenario's credentials. A test drives a request through run(), which lets
 * the task environment advance mock time until the completion fires, and then reads the
 * simulator's log through calls(). TearDown resets the gateway settings and the client logger so
 * that no test's setting carries into the next.
 */
#pragma once
// Shared fixture of the gateway tests: the mock clock, the simulated gateway on an ephemeral port, and a
// connector pointed at it with the scenario's credentials.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gateway/KSGatewayConnector.h"
#include "gateway/KSGatewaySettings.h"
#include "gateway/KSRequest.h"
#include "gateway/KSURLFormatter.h"
#include "gatewaysim/GatewaySimulator.h"
#include "platform/foundation/TaskEnvironment.h"
#include "support/KSLogger.h"

namespace kestrune::testing {

/// The topology call, kept minimal: succeeds when the answer holds "status".
class TestTopologyRequest : public KSRequest {
public:
    using KSRequest::KSRequest;
    const char* className() const override { return "TestTopologyRequest"; }
    // The topology call's body; kTopologyCall below matches its service and method joined by a
    // colon.
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter& formatter) override {
        const platform::JSON body = {{"service", "Devices.Device.HGW"},
                                     {"method", "topology"},
                                     {"parameters", {{"expression", "guest or lan"}, {"traverse", "down"}}}};
        return makePOSTRequest(formatter, "http://%@/ws", body);
    }
    // Success rests only on the key "status" being present; its value is not looked at.
    bool processResponse(const platform::JSON& response) override { return response.contains("status"); }
};

/// A request whose URL request cannot be made.
class TestNullRequest : public TestTopologyRequest {
public:
    using TestTopologyRequest::TestTopologyRequest;
    // Having no URL request lets a test take the path where a request cannot be built.
    std::optional<platform::URLRequest> generateURLRequestWithURLFormatter(const KSURLFormatter&) override {
        return std::nullopt;
    }
};

/// Records every line the host would receive.
struct RecordingLogger : KSClientLogger {
    // Guards lines, since add and snapshot may run on different threads.
    std::mutex mutex;
    std::vector<std::string> lines;
    void add(const std::string& l) {
        std::lock_guard lock(mutex);
        lines.push_back(l);
    }
    void ks_logDebug(const std::string& l) override { add(l); }
    void ks_logInfo(const std::string& l) override { add(l); }
    void ks_logError(const std::string& l) override { add(l); }
    // Returns a copy taken under the lock, so callers can read it while lines keep arriving.
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return lines;
    }
};

class GatewayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts the simulator only if it is not already running; a running one keeps the scenario
        // it was started with.
        if (!sim.isRunning()) sim.start("typical-home");
        KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        connector = KSGatewayConnector::make();
        connector->storeCredentialsWithUserName(sim.credentials().username, sim.credentials().password);
        connector->setGatewayReachableByWLAN(true);
    }
    // Settings and the client logger are process-wide, so they are reset after each test.
    void TearDown() override {
        KSGatewaySettings::reset();
        KSLogger::sharedInstance()->setClientLogger(nullptr);
    }

    /// Runs `request` to its completion, moving mock time as needed; answers the result.
    std::int64_t run(const std::shared_ptr<KSRequest>& request, double maxMockSeconds = 120.0) {
        std::optional<std::int64_t> result;
        request->performRequestWithCompletion([&](std::int64_t r) { result = r; });
        // runUntilAdvancing gives up after maxMockSeconds of mock time; the EXPECT then records
        // the test as failed.
        EXPECT_TRUE(env.runUntilAdvancing([&] { return result.has_value(); }, maxMockSeconds));
        // -1 stands for a completion that never ran.
        return result.value_or(-1);
    }

    // Keeps the simulator's log order, so index 0 is the first such call sent.
    std::vector<gatewaysim::LoggedRequest> calls(const std::string& callName) const {
        std::vector<gatewaysim::LoggedRequest> out;
        for (auto& r : sim.requestLog())
            if (r.callName == callName) out.push_back(r);
        return out;
    }

    platform::TaskEnvironment env;
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<KSGatewayConnector> connector;
};

// Name under which the simulator logs the login call.
inline constexpr const char* kLoginCall = "sah.Device.Information:createContext";
inline constexpr const char* kTopologyCall = "Devices.Device.HGW:topology";

}  // namespace kestrune::testing
