/*
 * Tests the gateway event channel request against the simulated gateway. A poll with channel 0
 * subscribes and gets a channel id back, and later polls carry that id and hand the parsed pairing
 * events to their listener. Each poll builds a new listener and request and runs it through the
 * fixture's run(), which moves mock time. The tests then compare mock answer times and the
 * simulator's log of the events call. Further cases cover events that cannot be parsed, replacing
 * the listener, the gateway's error answer and a long poll held past the request's time-out.
 */
#include <gtest/gtest.h>

#include "gateway/GatewayTestSupport.h"
#include "gateway/KSRequestEventChannel.h"

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// The events call's name as the simulator logs it; calls() filters the request log by it.
constexpr const char* kEventsCall = "eventmanager:get_events";

class GatewayEventChannelTest : public GatewayFixture {
protected:
    // What one poll left behind, so that the tests can compare several polls afterwards.
    struct Poll {
        std::int64_t result;
        std::int64_t channelID;
        std::vector<std::shared_ptr<KSEventSAHPairing>> events;
        // Mock clock read just after run() returned; differences between polls give the mock
        // seconds elapsed, e.g. one empty long poll of 10 s.
        double answeredAt;
    };

    Poll poll(std::int64_t channelID) {
        // A new listener per poll, so that events holds only what this one poll parsed.
        auto listener = std::make_shared<KSEventListenerSAHPairing>();
        auto request = std::make_shared<KSRequestEventChannel>(connector, channelID, listener);
        const auto result = run(request);
        // The channel id is read from the request after it ran: for a poll sent with 0 it is the
        // id the gateway assigned.
        return {result, request->channelID(), listener->events(), platform::Clock::now()};
    }
};

TEST_F(GatewayEventChannelTest, SubscribesOnOpeningThenCarriesTheChannelAndParsesPairingEvents) {
    auto opened = poll(0);
    ASSERT_EQ(opened.result, KSRequestResultSucceeded);
    EXPECT_GT(opened.channelID, 0);
    EXPECT_TRUE(opened.events.empty());

    // The timeline of the scenario: pairing starts 2 s after subscribing, a device is paired 25 s after.
    auto started = poll(opened.channelID);
    ASSERT_EQ(started.result, KSRequestResultSucceeded);
    ASSERT_EQ(started.events.size(), 1u);
    EXPECT_EQ(started.events[0]->pairingEventType(), KSEventSAHPairingTypeStarted);
    EXPECT_FALSE(started.events[0]->macAddress().has_value());

    // Nothing for a whole long poll answers an empty list after 10 s; the listener polls again until paired.
    std::vector<Poll> later;
    // At most five polls, so a pairing that never comes fails the size check below instead of
    // polling forever.
    while (later.size() < 5) {
        later.push_back(poll(opened.channelID));
        ASSERT_EQ(later.back().result, KSRequestResultSucceeded);
        if (!later.back().events.empty()) break;
    }
    // The times string only serves as the failure message of the next assertion, listing each
    // answer time and the simulator's logged calls.
    std::string times = "opened " + std::to_string(opened.answeredAt) + " started " + std::to_string(started.answeredAt);
    for (auto& p : later) times += " " + std::to_string(p.answeredAt) + "/" + std::to_string(p.events.size());
    for (auto& r : sim.requestLog()) times += " [" + r.callName + " @" + std::to_string(r.time) + "]";
    ASSERT_EQ(later.size(), 3u) << times;  // empty at 12.5 s and 22.5 s, then the pairing at 25.5 s
    // The first empty answer comes one full long poll after the started event was answered.
    EXPECT_NEAR(later[0].answeredAt - started.answeredAt, 10.0, 1e-6);
    const auto& paired = later.back();
    ASSERT_EQ(paired.events.size(), 1u);
    EXPECT_EQ(paired.events[0]->pairingEventType(), KSEventSAHPairingTypeFinishedPaired);
    EXPECT_EQ(paired.events[0]->macAddress(), "3C:58:5D:10:20:09");
    // Measured from the opening poll, the paired event arrives when the scenario's timeline says:
    // 25 s.
    EXPECT_NEAR(paired.answeredAt - opened.answeredAt, 25.0, 1e-6);

    auto log = calls(kEventsCall);
    // Five events calls: the opening, the started read and the three later polls.
    ASSERT_EQ(log.size(), 5u);
    // Only the opening call sends the subscription list; its channel id goes out as the string
    // "0".
    EXPECT_EQ(log[0].json["parameters"], platform::JSON::parse(R"({"channelid":"0","events":[
        {"service":"SAHPairing","event":"pairingReady"},{"service":"SAHPairing","event":"pairingDone"}]})"));
    // Each read after the opening names just the channel, its id sent as a string.
    for (size_t i = 1; i < log.size(); ++i) {
        EXPECT_EQ(log[i].json["parameters"],
                  platform::JSON({{"channelid", std::to_string(opened.channelID)}}));
    }
}

// Of the three posted events, the Paired one lacks a macAddress and somethingElse is no pairing
// reason, so only the Timeout one is kept, as ParsesEventShapes below also shows.
TEST_F(GatewayEventChannelTest, EventsThatCannotBeUnderstoodAreSkipped) {
    auto opened = poll(0);
    sim.postEvent({{"data", {{"handler", "SAHPairing"}, {"object", {{"reason", "pairingDone"},
                                                                    {"attributes", {{"reason", "Paired"}}}}}}}});
    sim.postEvent({{"data", {{"handler", "SAHPairing"}, {"object", {{"reason", "pairingDone"},
                                                                    {"attributes", {{"reason", "Timeout"}}}}}}}});
    sim.postEvent({{"data", {{"handler", "SAHPairing"}, {"object", {{"reason", "somethingElse"}}}}}});
    auto read = poll(opened.channelID);
    ASSERT_EQ(read.result, KSRequestResultSucceeded);
    ASSERT_EQ(read.events.size(), 1u);
    EXPECT_EQ(read.events[0]->pairingEventType(), KSEventSAHPairingTypeFinishedTimeout);
}

// The listener is the request's to replace until it runs: the one set last subscribes and takes the events.
TEST_F(GatewayEventChannelTest, TheListenerSetLastSubscribesAndTakesTheEvents) {
    // Built with no listener; the one set before run() is what the request uses.
    auto opening = std::make_shared<KSRequestEventChannel>(connector, 0, nullptr);
    EXPECT_EQ(opening->eventListener(), nullptr);
    auto listener = std::make_shared<KSEventListenerSAHPairing>();
    opening->setEventListener(listener);
    EXPECT_EQ(opening->eventListener(), listener);
    ASSERT_EQ(run(opening), KSRequestResultSucceeded);
    auto log = calls(kEventsCall);
    ASSERT_EQ(log.size(), 1u);
    // The subscription sent is exactly what the listener set last asks for through
    // configureListenEvents().
    EXPECT_EQ(log[0].json["parameters"]["events"], listener->configureListenEvents());

    sim.postEvent({{"data", {{"handler", "SAHPairing"}, {"object", {{"reason", "pairingDone"},
                                                                    {"attributes", {{"reason", "Timeout"}}}}}}}});
    auto replaced = std::make_shared<KSEventListenerSAHPairing>();
    auto read = std::make_shared<KSRequestEventChannel>(connector, opening->channelID(), replaced);
    auto current = std::make_shared<KSEventListenerSAHPairing>();
    read->setEventListener(current);
    ASSERT_EQ(run(read), KSRequestResultSucceeded);
    // The listener given to the constructor was replaced before the run, so it receives nothing.
    EXPECT_TRUE(replaced->events().empty());
    ASSERT_EQ(current->events().size(), 1u);
    EXPECT_EQ(current->events()[0]->pairingEventType(), KSEventSAHPairingTypeFinishedTimeout);
}

// The gateway's error answer ({"status":null,"errors":[...]}) is no channel answer: reading it as an empty one
// would have the listener poll a forgotten channel without pause.
TEST_F(GatewayEventChannelTest, AnUnknownChannelsErrorAnswerFails) {
    auto opened = poll(0);
    ASSERT_EQ(opened.result, KSRequestResultSucceeded);
    // An id the test never opened; the poll fails as a parse failure and keeps the id it was
    // given.
    auto unknown = poll(opened.channelID + 77);
    EXPECT_EQ(unknown.result, KSRequestResultFailedParseResponse);
    EXPECT_EQ(unknown.channelID, opened.channelID + 77);
}

// Table test of parseEvent alone: its return value says whether it understood the event, and only
// an understood event is appended to events().
TEST(GatewayPairingListenerTest, ParsesEventShapes) {
    struct Row {
        const char* name;
        const char* event;
        bool understood;
    };
    const Row rows[] = {
        {"started", R"({"data":{"handler":"SAHPairing","object":{"reason":"pairingReady","attributes":{"reason":"Started"}}}})", true},
        {"timeout", R"({"data":{"handler":"SAHPairing","object":{"reason":"pairingDone","attributes":{"reason":"Timeout"}}}})", true},
        {"paired", R"({"data":{"handler":"SAHPairing","object":{"reason":"pairingDone","attributes":{"reason":"Paired","macAddress":"AA"}}}})", true},
        {"paired without mac", R"({"data":{"handler":"SAHPairing","object":{"reason":"pairingDone","attributes":{"reason":"Paired"}}}})", false},
        {"other handler", R"({"data":{"handler":"Wifi","object":{"reason":"pairingReady","attributes":{"reason":"Started"}}}})", false},
        {"no data", R"({"x":1})", false},
        {"no handler", R"({"data":{"object":{}}})", false},
        {"no object", R"({"data":{"handler":"SAHPairing"}})", false},
        {"data not an object", R"({"data":"SAHPairing"})", false},
        {"wrong member types", R"({"data":{"handler":"SAHPairing","object":{"reason":7,"attributes":[]}}})", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KSEventListenerSAHPairing listener;
        EXPECT_EQ(listener.parseEvent(platform::JSON::parse(row.event)), row.understood);
        EXPECT_EQ(listener.events().size(), row.understood ? 1u : 0u);
    }
}

// Replaces the base SetUp entirely, so the simulator starts with a changed scenario and a
// connector is built the same way the base fixture builds it.
class GatewayLongPollTest : public GatewayFixture {
protected:
    void SetUp() override {
        auto scenario = gatewaysim::loadScenario("typical-home");
        scenario.document["events"]["longPollSeconds"] = 30;  // longer than the channel's 15 s time-out
        // An empty pairing timeline, so no event ends a long poll early.
        scenario.document["events"]["pairingTimeline"] = platform::JSON::array();
        sim.start(scenario);
        KSGatewaySettings::setGatewayHost(sim.host() + ":" + std::to_string(sim.port()));
        connector = KSGatewayConnector::make();
        connector->storeCredentialsWithUserName(sim.credentials().username, sim.credentials().password);
        connector->setGatewayReachableByWLAN(true);
    }
};

TEST_F(GatewayLongPollTest, APollHeldLongerThanTheTimeoutFailsOnceWithoutRetry) {
    auto listener = std::make_shared<KSEventListenerSAHPairing>();
    auto open = std::make_shared<KSRequestEventChannel>(connector, 0, listener);
    ASSERT_EQ(run(open), KSRequestResultSucceeded);
    auto read = std::make_shared<KSRequestEventChannel>(connector, open->channelID(), listener);
    const double sent = platform::Clock::now();
    // The read fails as FailedOther once about 15 s of mock time have passed, well before the
    // gateway's 30 s poll would answer.
    EXPECT_EQ(run(read), KSRequestResultFailedOther);
    EXPECT_NEAR(platform::Clock::now() - sent, 15.0, 1.0);
    EXPECT_EQ(calls(kEventsCall).size(), 2u);  // policy None: one attempt
}

}  // namespace
