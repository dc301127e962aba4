// The device services against the simulated gateway on the mock clock: one callback on the main thread per
// call, cancelled tokens that never deliver, the handset observer's polling, the type changer's delay, and
// which gateway models offer what.
#include <gtest/gtest.h>

#include "gateway/GatewayTestSupport.h"
#include "platform/foundation/DispatchQueue.h"
#include "requests/common/KSRequestTopology.h"
#include "services/KSApplicationSwitchRequester.h"
#include "services/KSHandsetObserver.h"
#include "services/KSHandsetsDiscoverer.h"
#include "services/KSHarbexStatusLEDChanger.h"
#include "services/KSHarbexStatusLEDRequester.h"
#include "services/KSNodeRenamer.h"
#include "services/KSNodeTypeChanger.h"
#include "services/KSUSBDevicesDiscoverer.h"
#include "services/KSWANStatusRequester.h"

using namespace kestrune;
using namespace kestrune::testing;
using gatewaysim::Fault;

namespace {

/// What a service call delivered.
struct Outcome {
    int successes = 0;
    int failures = 0;
    bool onMainThread = true;
    std::string value;
    KSUILayerError error = KSUILayerErrorUnknown;
    platform::TimeInterval at = -1;

    int calls() const { return successes + failures; }
    auto success() {
        return [this](std::string v) {
            ++successes;
            value = std::move(v);
            onMainThread = onMainThread && platform::DispatchQueue::isMainThread();
            at = platform::Clock::now();
        };
    }
    auto failure() {
        return [this](KSUILayerError e) {
            ++failures;
            error = e;
            onMainThread = onMainThread && platform::DispatchQueue::isMainThread();
            at = platform::Clock::now();
        };
    }
};

using Token = std::shared_ptr<KSCancelableOperationProtocol>;
using Start = std::function<Token(const std::shared_ptr<KSGatewayConnector>&, Outcome&)>;

struct ServiceRow {
    const char* name;
    Start start;
    const char* callName;  // the call that a failure is injected on
    const char* value;     // what success hands, as text
};

void PrintTo(const ServiceRow& row, std::ostream* os) { *os << row.name; }

// Services are kept alive by the rows' static holders for the length of one test.
template <typename Service>
std::shared_ptr<Service> service(const std::shared_ptr<KSGatewayConnector>& c) {
    static std::shared_ptr<Service> held;
    held = std::make_shared<Service>(c);
    return held;
}

std::vector<ServiceRow> rows() {
    return {
        {"ApplicationSwitch",
         [](auto& c, Outcome& o) {
             return service<KSApplicationSwitchRequester>(c)->requestApplicationSwitchWithSuccessHandler(
                 [&o](KSApplicationSwitchState s) { o.success()(std::to_string(s)); }, o.failure());
         },
         "APController/PowerManagement:getMode", "1"},
        {"USBDevices",
         [](auto& c, Outcome& o) {
             return service<KSUSBDevicesDiscoverer>(c)->discoverUSBDevicesWithSuccessHandler(
                 [&o](std::vector<KSUSBDevice> d) {
                     std::string labels;
                     for (auto& device : d) labels += device.label().value_or("?") + ";";
                     o.success()(labels);
                 },
                 o.failure());
         },
         "com.veltrona.orbisk/ws/nas/devices.com.veltrona.orbisk.nas.devices:list", "Holiday photos;Camera card;"},
        {"WANStatus",
         [](auto& c, Outcome& o) {
             return service<KSWANStatusRequester>(c)->requestStatusWithSuccessHandler(
                 [&o](std::optional<std::string> a) { o.success()(a.value_or("(null)")); }, o.failure());
         },
         "NMC:getWANStatus", "203.0.113.10"},
        {"LEDStatus",
         [](auto& c, Outcome& o) {
             return service<KSHarbexStatusLEDRequester>(c)->requestStatusWithSuccessHandler(
                 [&o](bool off) { o.success()(off ? "YES" : "NO"); }, o.failure());
         },
         "NMC/Led:get", "YES"},
        {"Handsets",
         [](auto& c, Outcome& o) {
             return service<KSHandsetsDiscoverer>(c)->discoverHandsetsWithSuccessHandler(
                 [&o](std::vector<KSHandsetInformation> list) {
                     std::string text;
                     for (auto& h : list) text += h.name() + "/" + h.internalNumber() + "/" + h.externalNumber() + ";";
                     o.success()(text);
                 },
                 o.failure());
         },
         "VoiceService/VoiceApplication:listTrunks",
         "Telephone port 1/201/+33 1 23 45 67 89;Kitchen phone/202/+33 1 23 45 67 89;"},
    };
}

class ServiceDeviceTest : public GatewayFixture, public ::testing::WithParamInterface<ServiceRow> {};

TEST_P(ServiceDeviceTest, SuccessReachesOneCallbackOnTheMainThread) {
    Outcome outcome;
    Token token = GetParam().start(connector, outcome);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return outcome.calls() > 0; }, 60.0));
    env.fastForwardBy(30.0);  // nothing else arrives
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.value, GetParam().value);
}

TEST_P(ServiceDeviceTest, FailureReachesOneCallbackWithTheError) {
    sim.injectFault(Fault::httpStatus(500, 3).on(GetParam().callName));
    Outcome outcome;
    Token token = GetParam().start(connector, outcome);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return outcome.calls() > 0; }, 60.0));
    env.fastForwardBy(30.0);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_EQ(outcome.error, uiLayerErrorFromRequestResult(KSRequestResultFailedOther));
}

TEST_P(ServiceDeviceTest, CancelledTokenNeverDelivers) {
    sim.injectFault(Fault::delay(5.0).on(GetParam().callName));
    Outcome outcome;
    std::weak_ptr<KSCancelableOperationProtocol> token = GetParam().start(connector, outcome);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 30.0));
    ASSERT_FALSE(token.expired());
    token.lock()->cancel();
    env.fastForwardBy(30.0);
    env.runUntilIdle();
    EXPECT_EQ(outcome.calls(), 0);
    EXPECT_EQ(calls(GetParam().callName).size(), 1u);  // the request itself still reached the gateway
    EXPECT_TRUE(token.expired());                       // the queue let go of the finished job
}

INSTANTIATE_TEST_SUITE_P(Services, ServiceDeviceTest, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

class ServiceDeviceFixture : public GatewayFixture {};

TEST_F(ServiceDeviceFixture, CallsOfOneServiceRunOneAfterTheOther) {
    auto requester = std::make_shared<KSWANStatusRequester>(connector);
    sim.injectFault(Fault::delay(2.0).on("NMC:getWANStatus"));
    Outcome first, second;
    requester->requestStatusWithSuccessHandler([&](auto a) { first.success()(a.value_or("")); }, first.failure());
    requester->requestStatusWithSuccessHandler([&](auto a) { second.success()(a.value_or("")); }, second.failure());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return second.calls() > 0; }, 60.0));
    auto sent = calls("NMC:getWANStatus");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_GE(sent[1].time - sent[0].time, 2.0);  // the second starts once the first has answered
    EXPECT_LE(first.at, second.at);
}

TEST_F(ServiceDeviceFixture, LEDChangerReportsAFlagAndChangesTheGateway) {
    auto changer = std::make_shared<KSHarbexStatusLEDChanger>(connector);
    std::vector<bool> results;
    changer->requestAutoSwitchOff(false, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return results.size() == 1; }, 60.0));
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(calls("NMC/Led:set")[0].json, platform::JSON::parse(R"({"parameters":{"AutoSwitchOff":"false"}})"));

    Outcome read;
    auto requester = std::make_shared<KSHarbexStatusLEDRequester>(connector);
    requester->requestStatusWithSuccessHandler([&](bool off) { read.success()(off ? "YES" : "NO"); }, read.failure());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return read.calls() > 0; }, 60.0));
    EXPECT_EQ(read.value, "NO");

    sim.injectFault(Fault::httpStatus(500).on("NMC/Led:set"));  // policy None: one attempt
    changer->requestAutoSwitchOff(true, [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return results.size() == 2; }, 60.0));
    EXPECT_FALSE(results[1]);

    changer->requestAutoSwitchOff(true, nullptr);  // a null completion is never called
    env.runUntilIdle();
    EXPECT_EQ(calls("NMC/Led:set").size(), 3u);
}

TEST_F(ServiceDeviceFixture, SupportedGatewayModels) {
    auto appSwitch = std::make_shared<KSApplicationSwitchRequester>(connector);
    auto usb = std::make_shared<KSUSBDevicesDiscoverer>(connector);
    const struct {
        std::uint64_t model;
        bool appSwitch;
        bool usb;
    } cases[] = {{0, false, true}, {1, true, true}, {2, false, false}, {3, false, false}};
    for (const auto& c : cases) {
        connector->storeGatewayType(c.model);
        EXPECT_EQ(appSwitch->isSupported(), c.appSwitch) << c.model;
        EXPECT_EQ(usb->isSupported(), c.usb) << c.model;
    }
}

TEST_F(ServiceDeviceFixture, TypeChangeSucceedsThreeSecondsAfterTheAnswerAndShowsInTheTopology) {
    KSNodeTypeChanger changer(connector);
    Outcome outcome;
    changer.changeNodeTypeWithKey("B8:27:EB:52:A3:0E", "printer", [&] { outcome.success()(""); }, outcome.failure());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return outcome.calls() > 0; }, 60.0));
    auto sent = calls("Devices.Device.B8:27:EB:52:A3:0E:set");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(outcome.at - sent[0].time, 3.0, 1e-6);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.onMainThread);

    auto topology = std::make_shared<KSRequestTopology>(connector);
    ASSERT_EQ(run(topology), KSRequestResultSucceeded);
    EXPECT_NE(topology->storedResponse()->dump().find(R"("DeviceType":"printer")"), std::string::npos);

    Outcome failed;
    changer.changeNodeTypeWithKey("no-such-node", "tv", [&] { failed.success()(""); }, failed.failure());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return failed.calls() > 0; }, 60.0));
    EXPECT_EQ(failed.failures, 1);
    EXPECT_NEAR(failed.at, calls("Devices.Device.no-such-node:set").back().time, 1e-6);  // at once
    env.fastForwardBy(5.0);
    EXPECT_EQ(failed.calls(), 1);

    // Without callbacks the change still reaches the gateway, and the next topology read shows it.
    changer.changeNodeTypeWithKey("B8:27:EB:52:A3:0E", "tv", nullptr, nullptr);  // null callbacks are skipped
    env.fastForwardBy(5.0);
    sent = calls("Devices.Device.B8:27:EB:52:A3:0E:set");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].json["parameters"], platform::JSON::parse(R"({"parameters":{"DeviceType":"tv"}})"));
    auto after = std::make_shared<KSRequestTopology>(connector);
    ASSERT_EQ(run(after), KSRequestResultSucceeded);
    EXPECT_NE(after->storedResponse()->dump().find(R"("DeviceType":"tv")"), std::string::npos);
}

TEST_F(ServiceDeviceFixture, RenamerChangesTheNextTopologyReadAndReportsFailures) {
    KSNodeRenamer renamer(connector);
    Outcome outcome;
    renamer.renameNodeWithKey("7C:BB:8A:40:91:0D", "Console \"den\"", [&] { outcome.success()(""); }, outcome.failure());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return outcome.calls() > 0; }, 60.0));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.onMainThread);
    auto topology = std::make_shared<KSRequestTopology>(connector);
    ASSERT_EQ(run(topology), KSRequestResultSucceeded);
    EXPECT_NE(topology->storedResponse()->dump().find(R"("Name":"Console \"den\"")"), std::string::npos);

    Outcome handset;  // a handset is renamed by its line; the gateway answers null
    renamer.renameNodeWithKey("Account2", "Hall phone", [&] { handset.success()(""); }, handset.failure());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return handset.calls() > 0; }, 60.0));
    EXPECT_EQ(handset.successes, 1);

    Outcome failed;
    renamer.renameNodeWithKey("no-such-node", "x", [&] { failed.success()(""); }, failed.failure());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return failed.calls() > 0; }, 60.0));
    EXPECT_EQ(failed.failures, 1);
    EXPECT_EQ(failed.error, uiLayerErrorFromRequestResult(KSRequestResultFailedParseResponse));
}

// --- handset observer ---

struct HandsetDelegate : KSHandsetObserverProtocol {
    std::vector<platform::TimeInterval> updates;
    std::vector<std::size_t> sizes;
    std::vector<KSUILayerError> errors;
    void handsetObserverDidUpdateWithHandsetOverview(const std::vector<KSHandsetInformation>& list) override {
        updates.push_back(platform::Clock::now());
        sizes.push_back(list.size());
    }
    void handsetObserverDidReceiveError(KSUILayerError error) override { errors.push_back(error); }
};

TEST_F(ServiceDeviceFixture, HandsetObserverPollsEveryFiveSecondsAndStopsAfterAnError) {
    auto observer = std::make_shared<KSHandsetObserver>(connector);
    auto delegate = std::make_shared<HandsetDelegate>();
    observer->setDelegate(delegate);
    observer->startReceivingUpdates();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return delegate->updates.size() == 3; }, 60.0));
    EXPECT_NEAR(delegate->updates[1] - delegate->updates[0], 5.0, 1e-6);
    EXPECT_NEAR(delegate->updates[2] - delegate->updates[1], 5.0, 1e-6);
    EXPECT_EQ(delegate->sizes[0], 2u);
    EXPECT_EQ(observer->state(), KSTopologyObserverStateRunning);
    ASSERT_TRUE(observer->handsetOverview().has_value());

    sim.injectFault(Fault::httpStatus(500).on("DECT:getBaseState"));  // the base state call makes one attempt
    ASSERT_TRUE(env.runUntilAdvancing([&] { return !delegate->errors.empty(); }, 60.0));
    const auto roundsBefore = calls("DECT:getBaseState").size();
    env.fastForwardBy(30.0);
    EXPECT_EQ(delegate->errors.size(), 1u);  // reported once
    EXPECT_EQ(calls("DECT:getBaseState").size(), roundsBefore);  // no more polling
    EXPECT_EQ(observer->state(), KSTopologyObserverStateFailed);
    EXPECT_FALSE(observer->handsetOverview().has_value());

    observer->startReceivingUpdates();  // started again: the error and the list are cleared
    EXPECT_EQ(observer->error(), KSUILayerErrorUnknown);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return delegate->updates.size() == 4; }, 60.0));
    observer->stop();
    EXPECT_EQ(observer->state(), KSTopologyObserverStateIdle);
    const auto rounds = calls("DECT:getBaseState").size();
    env.fastForwardBy(30.0);
    EXPECT_EQ(calls("DECT:getBaseState").size(), rounds);
}

TEST_F(ServiceDeviceFixture, HandsetObserverOnceSkippingAndStopWhileInFlight) {
    auto observer = std::make_shared<KSHandsetObserver>(connector);
    auto delegate = std::make_shared<HandsetDelegate>();
    observer->setDelegate(delegate);

    const auto start = env.now();
    observer->startReceivingUpdatesBySkippingInitialRequest(true);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return delegate->updates.size() == 1; }, 60.0));
    EXPECT_GE(delegate->updates[0] - start, 5.0);
    observer->stop();

    observer->requestHandsetOnce();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return delegate->updates.size() == 2; }, 60.0));
    const auto rounds = calls("DECT:getBaseState").size();
    env.fastForwardBy(20.0);
    EXPECT_EQ(calls("DECT:getBaseState").size(), rounds);  // one round only
    EXPECT_EQ(observer->state(), KSTopologyObserverStateRunning);

    sim.injectFault(Fault::delay(5.0).on("VoiceService/VoiceApplication:listHandsets"));
    observer->startReceivingUpdates();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 30.0));
    observer->stop();  // the round in flight is cancelled: its answer is never delivered
    env.fastForwardBy(20.0);
    EXPECT_EQ(delegate->updates.size(), 2u);
    EXPECT_TRUE(delegate->errors.empty());
}

}  // namespace
