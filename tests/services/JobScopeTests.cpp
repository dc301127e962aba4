// A service job belongs to the flow scope current when it was made, whatever scope is current when its call goes
// out: ending another scope leaves it alone, ending its own ends its read; a change it will send holds its own
// scope's end from the moment it is queued, and goes out though a newer scope ends meanwhile.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "gateway/GatewayTestSupport.h"
#include "gateway/KSFlowScope.h"
#include "services/KSMZLEDBrightnessChanger.h"
#include "services/KSWANStatusRequester.h"

using namespace kestrune;
using namespace kestrune::testing;
using gatewaysim::Fault;

namespace {

class JobScopeTest : public GatewayFixture {
protected:
    void SetUp() override {
        GatewayFixture::SetUp();
        ASSERT_EQ(run(std::make_shared<TestTopologyRequest>(connector)), KSRequestResultSucceeded);  // logged in
        sim.clearRequestLog();
    }
    /// The connector's one-at-a-time queue is kept busy by a call the gateway holds for `seconds`.
    void holdTheQueueFor(double seconds) {
        sim.injectFault(Fault::delay(seconds).on(kTopologyCall));
        auto holder = std::make_shared<TestTopologyRequest>(connector);
        holder->setFlowScope(nullptr);  // the test's own call: no launch's
        holder->performRequestWithCompletion([](std::int64_t) {});
        ASSERT_TRUE(env.runUntil([&] { return sim.heldRequestCount() == 1; }));
    }
};

TEST_F(JobScopeTest, AReadEndsWithItsOwnScopeOnly) {
    struct Row {
        const char* name;
        bool endItsOwnScope;
        std::optional<KSUILayerError> failure;  // none: the status arrives
    };
    const Row rows[] = {{"AnotherScopeEnds", false, std::nullopt}, {"ItsOwnScopeEnds", true, KSUILayerErrorCancelled}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto requester = std::make_shared<KSWANStatusRequester>(connector);
        auto own = KSFlowScope::launch();
        holdTheQueueFor(2.0);
        std::optional<std::optional<KSUILayerError>> outcome;
        auto job = requester->requestStatusWithSuccessHandler([&](const auto&) { outcome = std::optional<KSUILayerError>(); },
                                                              [&](KSUILayerError e) { outcome = e; });
        auto newer = KSFlowScope::launch();  // current when the job's call is taken in
        (row.endItsOwnScope ? own : newer)->close();
        ASSERT_TRUE(env.runUntilAdvancing([&] { return outcome.has_value(); }, 10));
        EXPECT_EQ(*outcome, row.failure);
        EXPECT_EQ(calls("NMC:getWANStatus").size(), row.endItsOwnScope ? 0u : 1u);
        sim.clearRequestLog();
        own->close();  // the row's launches end with it: the next row starts with none running
        newer->close();
    }
}

// The gateway answers a first brightness slowly; the second is queued in the same scope, which then begins to end;
// a newer scope opens and closes while the second still waits its turn. The second goes out, and the older
// scope's end waits for it.
TEST_F(JobScopeTest, AChangeQueuedBeforeItsScopeEndsGoesOutThoughANewerScopeEnds) {
    auto changer = std::make_shared<KSMZLEDBrightnessChanger>(connector);
    auto own = KSFlowScope::launch();
    sim.injectFault(Fault::delay(3.0).on(std::string("Devices/Device/3C:58:5D:10:20:02/SSW/LED/Status:set")));
    std::vector<bool> answers;
    changer->requestChangeForDeviceKey("3C:58:5D:10:20:02", 30, [&](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(env.runUntil([&] { return sim.heldRequestCount() == 1; }));
    changer->requestChangeForDeviceKey("3C:58:5D:10:20:02", 60, [&](bool ok) { answers.push_back(ok); });
    own->endReads();
    bool ownEnded = false;
    own->performWhenRequestsEnd([&] {
        ownEnded = true;
        own->close();
    });
    auto newer = KSFlowScope::launch();
    newer->endReads();
    bool newerEnded = false;
    newer->performWhenRequestsEnd([&] {
        newerEnded = true;
        newer->close();
    });
    EXPECT_TRUE(newerEnded) << "the newer scope waited for the older scope's change";
    EXPECT_FALSE(ownEnded) << "the older scope did not wait for its change";
    ASSERT_TRUE(env.runUntilAdvancing([&] { return ownEnded; }, 10));
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    const auto sent = calls("Devices/Device/3C:58:5D:10:20:02/SSW/LED/Status:set");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().json["parameters"].value("Brightness", -1), 60);
}

}  // namespace
