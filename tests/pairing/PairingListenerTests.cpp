#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gateway/GatewayTestSupport.h"
#include "gatewaysim/Fault.h"
#include "services/pairing/KSMZPairingListenerOperation.h"
#include "services/pairing/KSMZPairingListenerService.h"

using namespace kestrune;
using namespace kestrune::testing;

namespace {

constexpr const char* kEventsCall = "eventmanager:get_events";

// The listener against the simulated gateway on the mock clock, with the scenario's pairing timeline replaced.
class PairingListenerFixture : public ::testing::Test {
protected:
    void startGateway(const platform::JSON& events) {
        auto scenario = gatewaysim::loadScenario("typical-home");
        scenario.document["events"] = events;
        sim.start(scenario);
        KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        connector = KSGatewayConnector::make();
        connector->storeCredentialsWithUserName(sim.credentials().username, sim.credentials().password);
        connector->setGatewayReachableByWLAN(true);
        listener = std::make_shared<KSMZPairingListenerService>(connector);
        listener->onStateChanged = [this](std::uint64_t state) {
            states.push_back({state, platform::Clock::now()});
        };
    }
    void TearDown() override {
        if (listener) listener->stop();
        env.runUntilIdle();
        sim.stop();
        KSGatewaySettings::reset();
    }

    std::vector<gatewaysim::LoggedRequest> polls() const {
        std::vector<gatewaysim::LoggedRequest> out;
        for (auto& r : sim.requestLog())
            if (r.callName == kEventsCall) out.push_back(r);
        return out;
    }
    /// Starts listening and forgets the states seen so far; answers the run.
    std::shared_ptr<KSCancelableOperationProtocol> listen() {
        listenedAt = platform::Clock::now();
        const auto run = listener->updateState();
        states.clear();
        return run;
    }
    bool listening() const { return listener->operationQueue().operationCount() > 0; }
    /// "Idle 0, Pairing 2, Paired 25": each state with the seconds since the channel was opened.
    std::string sequence() const {
        const auto log = polls();
        const double opened = log.empty() ? listenedAt : log.front().time;
        std::ostringstream out;
        for (size_t i = 0; i < states.size(); ++i) {
            auto name = KSMZPairingListenerService::pairingServiceStateToString(states[i].first).value_or("?");
            name = name.substr(std::string("KSMZPairingServiceState").size());
            out << (i ? ", " : "") << name << " " << std::lround(states[i].second - opened);
        }
        return out.str();
    }

    platform::TaskEnvironment env;
    gatewaysim::GatewaySimulator sim;
    std::shared_ptr<KSGatewayConnector> connector;
    std::shared_ptr<KSMZPairingListenerService> listener;
    std::vector<std::pair<std::uint64_t, double>> states;
    double listenedAt = 0;
};

platform::JSON step(double after, const char* reason, platform::JSON attributes) {
    return {{"after", after}, {"reason", reason}, {"attributes", std::move(attributes)}};
}
const platform::JSON kStarted = {{"reason", "Started"}};
const platform::JSON kTimeout = {{"reason", "Timeout"}};
const platform::JSON kPaired = {{"reason", "Paired"}, {"macAddress", "3C:58:5D:10:20:09"}};
/// A paired device without its MAC address: the end of the attempt, unreadable.
const platform::JSON kUnreadableEnd = {{"reason", "pairingDone"}, {"attributes", {{"reason", "Paired"}}}};

struct Timeline {
    const char* name;
    platform::JSON timeline;  // a timeline of one step is spelled JSON::array({...}): braces alone copy it with clang
    /// Mock seconds to run after listening started.
    double runFor;
    const char* sequence;
    bool stillListening;
    std::optional<std::string> mac;
};
void PrintTo(const Timeline& c, std::ostream* os) { *os << c.name; }

class PairingListenerTimelineTest : public PairingListenerFixture, public ::testing::WithParamInterface<Timeline> {};

TEST_P(PairingListenerTimelineTest, StatesFollowTheGatewaysEvents) {
    const auto& row = GetParam();
    startGateway({{"longPollSeconds", 10}, {"pairingTimeline", row.timeline}});
    listen();
    env.runUntilIdle();
    env.fastForwardBy(row.runFor);
    env.runUntilIdle();

    EXPECT_EQ(sequence(), row.sequence);
    EXPECT_EQ(listening(), row.stillListening);
    EXPECT_EQ(listener->macAddressOfPairedDevice(), row.mac);
    if (!row.stillListening) {
        // Nothing polls once the run is over.
        const auto count = polls().size();
        env.fastForwardBy(30);
        EXPECT_EQ(polls().size(), count);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timelines, PairingListenerTimelineTest,
    ::testing::Values(
        Timeline{"StartedThenPaired",
                 {step(2, "pairingReady", kStarted), step(25, "pairingDone", kPaired)},
                 40, "Idle 0, Pairing 2, Paired 25", false, "3C:58:5D:10:20:09"},
        Timeline{"StartedThenTimeout",
                 {step(2, "pairingReady", kStarted), step(8, "pairingDone", kTimeout)},
                 40, "Idle 0, Pairing 2, Timeout 8", false, std::nullopt},
        Timeline{"TimeoutWithoutStart", platform::JSON::array({step(3, "pairingDone", kTimeout)}), 20, "Idle 0, Timeout 3", false,
                 std::nullopt},
        Timeline{"EmptyAnswersStayIdle", platform::JSON::array(), 45, "Idle 0", true, std::nullopt},
        Timeline{"NeverFinishes", platform::JSON::array({step(2, "pairingReady", kStarted)}), 60, "Idle 0, Pairing 2", true, std::nullopt},
        Timeline{"StartedAndPairedInOneAnswer",
                 {{{"after", 3}, {"events", {{{"reason", "pairingReady"}, {"attributes", kStarted}},
                                             {{"reason", "pairingDone"}, {"attributes", kPaired}}}}}},
                 20, "Idle 0, Pairing 3, Paired 3", false, "3C:58:5D:10:20:09"},
        // The last event decides: the refused start keeps the run polling.
        Timeline{"PairedThenStartedInOneAnswer",
                 {{{"after", 3}, {"events", {{{"reason", "pairingDone"}, {"attributes", kPaired}},
                                             {{"reason", "pairingReady"}, {"attributes", kStarted}}}}}},
                 30, "Idle 0, Paired 3", true, "3C:58:5D:10:20:09"},
        Timeline{"FailingChannel", {step(2, "pairingReady", kStarted), {{"after", 6}, {"closeChannels", true}}},
                 30, "Idle 0, Pairing 2, ErrorNetwork 6", false, std::nullopt},
        // A failure overwrites even a final state.
        Timeline{"FailureAfterPaired",
                 {{{"after", 3}, {"events", {{{"reason", "pairingDone"}, {"attributes", kPaired}},
                                             {{"reason", "pairingReady"}, {"attributes", kStarted}}}}},
                  {{"after", 5}, {"closeChannels", true}}},
                 30, "Idle 0, Paired 3, ErrorNetwork 5", false, "3C:58:5D:10:20:09"},
        // A final event that cannot be read still ends the attempt, as a failed poll would.
        Timeline{"PairedWithoutItsMacAddress",
                 {step(2, "pairingReady", kStarted), step(6, "pairingDone", {{"reason", "Paired"}})},
                 30, "Idle 0, Pairing 2, ErrorNetwork 6", false, std::nullopt},
        Timeline{"FinalAttributesOfTheWrongType",
                 {step(2, "pairingReady", kStarted), step(6, "pairingDone", "Paired")},
                 30, "Idle 0, Pairing 2, ErrorNetwork 6", false, std::nullopt},
        Timeline{"FinalMacAddressOfTheWrongType",
                 {step(2, "pairingReady", kStarted), step(6, "pairingDone", {{"reason", "Paired"}, {"macAddress", 7}})},
                 30, "Idle 0, Pairing 2, ErrorNetwork 6", false, std::nullopt},
        // Several events in one answer: the last readable one decides, and an unreadable end stands only when no
        // readable end follows it.
        Timeline{"ReadableEndBeforeAnUnreadableOne",
                 {{{"after", 3}, {"events", {{{"reason", "pairingDone"}, {"attributes", kPaired}}, kUnreadableEnd}}}},
                 30, "Idle 0, Paired 3", false, "3C:58:5D:10:20:09"},
        Timeline{"UnreadableEndBeforeAReadableOne",
                 {{{"after", 3}, {"events", {kUnreadableEnd, {{"reason", "pairingDone"}, {"attributes", kPaired}}}}}},
                 30, "Idle 0, Paired 3", false, "3C:58:5D:10:20:09"},
        Timeline{"UnreadableEndBeforeTimeout",
                 {{{"after", 3}, {"events", {kUnreadableEnd, {{"reason", "pairingDone"}, {"attributes", kTimeout}}}}}},
                 30, "Idle 0, Timeout 3", false, std::nullopt},
        Timeline{"StartedAfterAnUnreadableEnd",
                 {{{"after", 3}, {"events", {kUnreadableEnd, {{"reason", "pairingReady"}, {"attributes", kStarted}}}}}},
                 30, "Idle 0, Pairing 3, ErrorNetwork 3", false, std::nullopt},
        // A readable end after the unreadable one keeps the run; the last event, a refused start, polls again.
        Timeline{"UnreadableEndThenPairedThenStarted",
                 {{{"after", 3}, {"events", {kUnreadableEnd, {{"reason", "pairingDone"}, {"attributes", kPaired}},
                                             {{"reason", "pairingReady"}, {"attributes", kStarted}}}}}},
                 30, "Idle 0, Paired 3", true, "3C:58:5D:10:20:09"},
        // The last unreadable end counts: no readable end follows it.
        Timeline{"AnUnreadableEndAfterTheLastReadableOne",
                 {{{"after", 3}, {"events", {kUnreadableEnd, {{"reason", "pairingDone"}, {"attributes", kPaired}},
                                             {{"reason", "pairingReady"}, {"attributes", kStarted}}, kUnreadableEnd}}}},
                 30, "Idle 0, Paired 3, ErrorNetwork 3", false, "3C:58:5D:10:20:09"}),
    [](const ::testing::TestParamInfo<Timeline>& info) { return std::string(info.param.name); });

TEST_F(PairingListenerFixture, FailedPollsEndTheRunWithTheirErrorState) {
    struct Row {
        const char* name;
        gatewaysim::Fault fault;
        bool onTheGatewaysWiFi;
        const char* sequence;
    };
    const Row rows[] = {
        {"server error on a read", gatewaysim::Fault::httpStatus(500).on(kEventsCall), true, "Idle 0, ErrorNetwork 0"},
        {"dropped read", gatewaysim::Fault::dropConnection().on(kEventsCall), true, "Idle 0, ErrorNetwork 0"},
        {"login fails off the gateway's Wi-Fi", gatewaysim::Fault::dropConnection().includingLogin(), false,
         "ErrorWrongWLAN 0"},
    };
    startGateway({{"longPollSeconds", 10}, {"pairingTimeline", platform::JSON::array()}});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        sim.clearFaults();
        sim.clearRequestLog();
        connector->setGatewayReachableByWLAN(row.onTheGatewaysWiFi);
        connector->storeCredentialsWithUserName(sim.credentials().username, sim.credentials().password);  // a new login
        if (row.onTheGatewaysWiFi) {
            // The first poll opens the channel; the fault hits the read after it.
            auto fault = row.fault;
            sim.injectFault(gatewaysim::Fault::delay(0).on(kEventsCall));
            sim.injectFault(fault);
        } else {
            sim.injectFault(row.fault);
        }
        listen();
        env.runUntilIdle();
        env.fastForwardBy(1);
        env.runUntilIdle();
        EXPECT_EQ(sequence(), row.sequence);
        EXPECT_FALSE(listening());
    }
}

// What the gateway receives: the subscription only when the channel is opened, its id in every later poll,
// and nothing once listening has stopped.
TEST_F(PairingListenerFixture, SubscribesOnceCarriesTheChannelAndStopsPolling) {
    // The pairing ends at 30, while the poll sent at 22 is still held: stopped at 25, its answer must be dropped.
    startGateway({{"longPollSeconds", 10},
                  {"pairingTimeline", {step(2, "pairingReady", kStarted), step(30, "pairingDone", kPaired)}}});
    listen();
    env.runUntilIdle();
    env.fastForwardBy(25);  // opened, Started at 2, empty answers at 12 and 22
    auto log = polls();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].json["parameters"], platform::JSON::parse(R"({"channelid":"0","events":[
        {"service":"SAHPairing","event":"pairingReady"},{"service":"SAHPairing","event":"pairingDone"}]})"));
    ASSERT_EQ(sim.openEventChannelCount(), 1u);
    const std::string channel = log[1].json["parameters"]["channelid"].get<std::string>();
    EXPECT_NE(channel, "0");
    for (size_t i = 1; i < log.size(); ++i) {
        EXPECT_EQ(log[i].json["parameters"], platform::JSON({{"channelid", channel}})) << i;
    }

    const auto seen = states.size();
    listener->stop();
    env.runUntilIdle();
    EXPECT_FALSE(listening());
    env.fastForwardBy(60);  // the poll in flight would carry "Paired" at 30: it is dropped
    EXPECT_EQ(polls().size(), log.size());
    EXPECT_EQ(listener->state(), KSMZPairingServiceStatePairing);  // stop keeps the state
    EXPECT_FALSE(listener->macAddressOfPairedDevice().has_value());
    EXPECT_EQ(states.size(), seen) << sequence();
}

TEST_F(PairingListenerFixture, RestartingReplacesTheRunAndAnOldRunCannotStopANewOne) {
    startGateway({{"longPollSeconds", 10},
                  {"pairingTimelineReplays", true},
                  {"pairingTimeline", {step(2, "pairingReady", kStarted), step(4, "pairingDone", kPaired)}}});
    // Two restarts in a row leave one run; the first, cancelled at once, reports nothing.
    const auto first = listen();
    const auto second = listen();
    EXPECT_NE(first, second);
    env.fastForwardBy(1);  // login, then the channel opens
    EXPECT_EQ(listener->operationQueue().operationCount(), 1u);
    EXPECT_EQ(sequence(), "Idle 0");

    // A late stop of the first run leaves the second one listening.
    first->cancel();
    env.fastForwardBy(9);
    EXPECT_EQ(listener->state(), KSMZPairingServiceStatePaired);
    EXPECT_EQ(listener->macAddressOfPairedDevice(), "3C:58:5D:10:20:09");

    // Stopping keeps state and address; restarting clears both.
    second->cancel();
    EXPECT_EQ(listener->state(), KSMZPairingServiceStatePaired);
    EXPECT_EQ(listener->macAddressOfPairedDevice(), "3C:58:5D:10:20:09");
    listener->updateState();
    EXPECT_EQ(listener->state(), KSMZPairingServiceStateUnknown);
    EXPECT_FALSE(listener->macAddressOfPairedDevice().has_value());
    env.runUntilIdle();
    env.fastForwardBy(10);
    EXPECT_EQ(listener->state(), KSMZPairingServiceStatePaired);  // the timeline played again
}

TEST(PairingListenerStates, MovesAllowedFromEachState) {
    // Rows: current state; columns: the target states 0 to 7.
    const char* allowed[] = {
        /* Unknown  */ "11111111",
        /* Idle     */ "10111111",
        /* Pairing  */ "10011111",
        /* Paired   */ "10000001",
        /* Timeout  */ "10000001",
        /* WrongWLAN*/ "10000001",
        /* Network  */ "10000001",
    };
    auto listener = std::make_shared<KSMZPairingListenerService>(nullptr);
    for (std::uint64_t from = 0; from < 7; ++from) {
        listener->setState(from);
        for (std::uint64_t to = 0; to < 8; ++to) {
            EXPECT_EQ(listener->canMoveToState(to), allowed[from][to] == '1') << from << " -> " << to;
        }
    }
    EXPECT_EQ(KSMZPairingListenerService::pairingServiceStateToString(6), "KSMZPairingServiceStateErrorNetwork");
    EXPECT_FALSE(KSMZPairingListenerService::pairingServiceStateToString(7).has_value());
    EXPECT_EQ(KSMZPairingListenerService::pairingServiceStateForPairingEvent(nullptr), KSMZPairingServiceStateIdle);
    EXPECT_EQ(KSMZPairingListenerService::pairingServiceStateForPairingEvent(
                  std::make_shared<KSEventSAHPairing>(KSEventSAHPairingTypeFinishedTimeout, std::nullopt)),
              KSMZPairingServiceStateTimeout);
    EXPECT_EQ(KSMZPairingListenerService::pairingServiceStateForPairingEvent(
                  std::make_shared<KSEventSAHPairing>(7, std::nullopt)),
              KSMZPairingServiceStatePairing);
}

}  // namespace
