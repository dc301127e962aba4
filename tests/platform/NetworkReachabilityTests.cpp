/*
 * Tests NetworkReachability against two backends. The first is SimulatedNetwork, which sets whole
 * network states whose changes reach scheduled references as reports. The second is a system
 * backend, fed here through the injected interface list and host table. A reference is made by
 * withHostName or withAddress, given a callback and then scheduled on the main run loop. The tests
 * drive the TaskEnvironment and check which reports arrive, in what order and on which thread.
 * TearDown resets the simulation, hosts and interfaces so no state carries into the next test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NetworkInterfaces.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"

using namespace platform;

namespace {

// Short names for the two flag bits that most expected values are built from.
constexpr std::uint32_t kReachable = kReachabilityFlagReachable;
constexpr std::uint32_t kCellular = kReachabilityFlagIsWWAN;
constexpr const char* kGateway = "gateway.home";

// Pins each flag constant to its exact bit, so expected values in the other tests always mean the
// same bits.
TEST(PlatformReachabilityFlags, BitsAreThePlatformsOwn) {
    EXPECT_EQ(kReachabilityFlagReachable, 0x2u);
    EXPECT_EQ(kReachabilityFlagConnectionRequired, 0x4u);
    EXPECT_EQ(kReachabilityFlagConnectionOnTraffic, 0x8u);
    EXPECT_EQ(kReachabilityFlagInterventionRequired, 0x10u);
    EXPECT_EQ(kReachabilityFlagConnectionOnDemand, 0x20u);
    EXPECT_EQ(kReachabilityFlagIsWWAN, 0x40000u);
}

class PlatformReachabilityTest : public ::testing::Test {
protected:
    // Provides the main thread and the controlled clock that runUntilIdle and fastForwardBy drive;
    // queued reports arrive only while it runs.
    TaskEnvironment env;

    void TearDown() override {
        SimulatedNetwork::reset();
        net::clearSimulatedHosts();
        net::clearSimulatedInterfaces();
    }

    // A scheduled reference that records its reports and whether each came on the main thread.
    struct Watcher {
        std::shared_ptr<NetworkReachability> reach;
        // Held through shared_ptr so the callback's captured copies stay valid after the Watcher
        // is copied out of watch() or its reference is released.
        std::shared_ptr<std::vector<std::uint32_t>> reports = std::make_shared<std::vector<std::uint32_t>>();
        // Starts true and is cleared for good by the first report that arrives off the main
        // thread.
        std::shared_ptr<bool> allOnMain = std::make_shared<bool>(true);
    };

    // Builds, sets the callback and schedules, in that order. A failed EXPECT records the failure
    // but still returns the Watcher, so the test can go on.
    Watcher watch(const std::string& host) {
        Watcher w;
        w.reach = NetworkReachability::withHostName(host);
        EXPECT_TRUE(w.reach);
        // Without a reference there is nothing to configure, so the empty watcher is returned.
        if (!w.reach) return w;
        // The lambda captures the two shared pointers by value, not the Watcher, so it never
        // depends on the copy that is returned.
        EXPECT_TRUE(w.reach->setCallback([reports = w.reports, onMain = w.allOnMain](std::uint32_t flags) {
            reports->push_back(flags);
            *onMain = *onMain && DispatchQueue::isMainThread();
        }));
        EXPECT_TRUE(w.reach->scheduleOnMainRunLoop());
        return w;
    }

    static std::uint32_t flagsOf(const std::shared_ptr<NetworkReachability>& reach) {
        // All bits are set, so a getFlags that claims success without writing matches none of the
        // expected values.
        std::uint32_t flags = 0xFFFFFFFF;
        EXPECT_TRUE(reach->getFlags(flags));
        return flags;
    }
};

TEST_F(PlatformReachabilityTest, ReferencesCannotBeMadeForBadTargets) {
    // Rejected targets: an empty name, a name with a blank, a 300-character name, text that is not
    // an address, and a socket address whose length 4 is too short.
    EXPECT_EQ(NetworkReachability::withHostName(""), nullptr);
    EXPECT_EQ(NetworkReachability::withHostName("two words"), nullptr);
    EXPECT_EQ(NetworkReachability::withHostName(std::string(300, 'a')), nullptr);
    EXPECT_EQ(NetworkReachability::withAddress(std::string("not an address")), nullptr);
    net::SocketAddress tooShort;
    tooShort.length = 4;
    EXPECT_EQ(NetworkReachability::withAddress(tooShort), nullptr);

    auto byName = NetworkReachability::withHostName(kGateway);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->target(), kGateway);
    // A name reference carries no socket address; only address references do.
    EXPECT_FALSE(byName->address().has_value());
    auto internet = NetworkReachability::withAddress(net::SocketAddress::ipv4Any());
    ASSERT_TRUE(internet);
    EXPECT_EQ(internet->target(), "0.0.0.0");
    auto byText = NetworkReachability::withAddress(std::string("192.168.1.1"));
    ASSERT_TRUE(byText);
    EXPECT_EQ(byText->address()->ipv4, 0xC0A80101u);
}

TEST_F(PlatformReachabilityTest, FlagsOfTheSimulatedStates) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string target;
        std::optional<std::uint32_t> expected;  // nullopt: cannot be read
    };
    // Each case resets the simulation, builds a state and reads the flags once. 0 means readable
    // but not reachable, while nullopt means getFlags itself fails.
    const std::vector<Case> cases = {
        {"home Wi-Fi, gateway listed", [] { SimulatedNetwork::onWiFi("192.168.1.34", {kGateway}); }, kGateway,
         kReachable},
        {"home Wi-Fi, other host", [] { SimulatedNetwork::onWiFi("192.168.1.34", {kGateway}); }, "other.example", 0u},
        {"home Wi-Fi, internet", [] { SimulatedNetwork::onWiFi(); }, "0.0.0.0", kReachable},
        {"cellular, gateway not listed", [] { SimulatedNetwork::cellularOnly(); }, kGateway, 0u},
        {"cellular, host listed", [] { SimulatedNetwork::cellularOnly({"cloud.example"}); }, "cloud.example",
         kReachable | kCellular},
        {"cellular, internet", [] { SimulatedNetwork::cellularOnly(); }, "0.0.0.0", kReachable | kCellular},
        {"offline, gateway listed before", [] {
             // Going offline after listing the gateway still gives 0: the listing does not carry
             // over into the offline state.
             SimulatedNetwork::onWiFi("192.168.1.34", {kGateway});
             SimulatedNetwork::offline();
         }, kGateway, 0u},
        {"offline, internet", [] { SimulatedNetwork::offline(); }, "0.0.0.0", 0u},
        {"exact flags win", [] {
             SimulatedNetwork::offline();
             // setHostFlags overrides the offline state, so the combined bits come back unchanged.
             SimulatedNetwork::setHostFlags(kGateway, kReachable | kReachabilityFlagConnectionRequired |
                                                          kReachabilityFlagConnectionOnDemand);
         }, kGateway, kReachable | kReachabilityFlagConnectionRequired | kReachabilityFlagConnectionOnDemand},
        {"host made reachable later", [] {
             SimulatedNetwork::onWiFi();
             SimulatedNetwork::setHostReachable(kGateway, true);
         }, kGateway, kReachable},
        {"unreadable", [] {
             // A default state with only unreadableHosts set makes getFlags fail for that host.
             SimulatedNetworkState state;
             state.unreadableHosts = {kGateway};
             SimulatedNetwork::set(state);
         }, kGateway, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before every case so no case's hosts or flags can reach the next.
        SimulatedNetwork::reset();
        c.setUp();
        auto reach = c.target == "0.0.0.0" ? NetworkReachability::withAddress(net::SocketAddress::ipv4Any())
                                           : NetworkReachability::withHostName(c.target);
        ASSERT_TRUE(reach);
        std::uint32_t flags = 0xFFFFFFFF;
        const bool readable = reach->getFlags(flags);
        // ASSERT so that a wrong readable verdict stops before flags that may be unwritten are
        // compared.
        ASSERT_EQ(readable, c.expected.has_value());
        if (readable) {
            EXPECT_EQ(flags, *c.expected);
        }
    }
}

TEST_F(PlatformReachabilityTest, SimulatedNetworkSetsThePhonesInterfaces) {
    // Each simulated state also replaces the interface list: loopback first, then en0 on Wi-Fi or
    // pdp_ip0 on cellular, and loopback alone when offline.
    SimulatedNetwork::onWiFi("192.168.1.34", {kGateway});
    auto list = net::interfaceAddresses();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0], (net::InterfaceAddress{"lo0", net::AddressFamily::IPv4, "127.0.0.1", true, true}));
    EXPECT_EQ((*list)[1], (net::InterfaceAddress{"en0", net::AddressFamily::IPv4, "192.168.1.34", false, true}));

    SimulatedNetwork::cellularOnly();
    list = net::interfaceAddresses();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].name, "pdp_ip0");
    EXPECT_EQ((*list)[1].address, "10.0.0.7");

    SimulatedNetwork::offline();
    EXPECT_EQ(net::interfaceAddresses()->size(), 1u);

    SimulatedNetwork::reset();
    // reset ends the simulation and removes the injected interfaces too, so later reads go back to
    // the system.
    EXPECT_FALSE(SimulatedNetwork::isActive());
    EXPECT_FALSE(net::hasSimulatedInterfaces());
}

TEST_F(PlatformReachabilityTest, FirstReportIsAsynchronousOnTheMainQueue) {
    SimulatedNetwork::onWiFi("192.168.1.34", {kGateway});
    auto w = watch(kGateway);
    // Scheduling succeeds at once, but the first report is only queued.
    EXPECT_TRUE(w.reach->isScheduled());
    EXPECT_TRUE(w.reports->empty()) << "no report while scheduling";
    // Running the main queue delivers exactly one report carrying the current flags.
    env.runUntilIdle();
    EXPECT_EQ(*w.reports, (std::vector<std::uint32_t>{kReachable}));
    EXPECT_TRUE(*w.allOnMain);

    // Nothing changed: nothing more, however long we wait.
    env.fastForwardBy(60);
    EXPECT_EQ(w.reports->size(), 1u);
}

TEST_F(PlatformReachabilityTest, FirstReportComesEvenWhenNotReachable) {
    // Offline gives flags 0, and the first report is still sent with that value.
    SimulatedNetwork::offline();
    auto w = watch(kGateway);
    env.runUntilIdle();
    EXPECT_EQ(*w.reports, (std::vector<std::uint32_t>{0u}));
}

TEST_F(PlatformReachabilityTest, ReportsEachChangeToEveryScheduledReference) {
    SimulatedNetwork::onWiFi("192.168.1.34", {kGateway});
    auto gateway = watch(kGateway);
    auto cloud = watch("cloud.example");
    // Both first reports arrive here: the gateway reachable, and cloud.example 0 because only the
    // gateway is listed on Wi-Fi.
    env.runUntilIdle();

    // Switching states only queues reports; none arrive until the main queue runs.
    SimulatedNetwork::cellularOnly({"cloud.example"});
    EXPECT_EQ(gateway.reports->size(), 1u) << "reports are asynchronous";
    env.runUntilIdle();
    SimulatedNetwork::cellularOnly({"cloud.example"});  // the same state again: no change, no report
    env.runUntilIdle();
    // Back on Wi-Fi with both hosts listed, both references get kReachable. Going offline then
    // gives 0 to both.
    SimulatedNetwork::onWiFi("192.168.1.34", {kGateway, "cloud.example"});
    env.runUntilIdle();
    SimulatedNetwork::offline();
    env.runUntilIdle();

    // The gateway goes reachable, 0 on cellular, reachable, then 0. Cloud goes 0, reachable over
    // cellular, reachable, then 0. The repeated cellular state adds nothing to either.
    EXPECT_EQ(*gateway.reports, (std::vector<std::uint32_t>{kReachable, 0u, kReachable, 0u}));
    EXPECT_EQ(*cloud.reports, (std::vector<std::uint32_t>{0u, kReachable | kCellular, kReachable, 0u}));
    EXPECT_TRUE(*gateway.allOnMain);
    EXPECT_TRUE(*cloud.allOnMain);
}

TEST_F(PlatformReachabilityTest, UnscheduleStopsReportsEvenQueuedOnes) {
    SimulatedNetwork::onWiFi("192.168.1.34", {kGateway});
    auto w = watch(kGateway);
    // Unscheduling before the queue runs must also drop the first report that is already queued.
    EXPECT_TRUE(w.reach->unscheduleFromMainRunLoop());  // before the first report is delivered
    env.runUntilIdle();
    EXPECT_TRUE(w.reports->empty());
    EXPECT_FALSE(w.reach->unscheduleFromMainRunLoop()) << "not scheduled any more";

    // Scheduling again queues a fresh first report.
    EXPECT_TRUE(w.reach->scheduleOnMainRunLoop());
    env.runUntilIdle();
    EXPECT_EQ(*w.reports, (std::vector<std::uint32_t>{kReachable}));
    SimulatedNetwork::offline();
    // The offline change is queued before unscheduling, yet it never arrives, and the later Wi-Fi
    // change is not reported either, so one report remains.
    EXPECT_TRUE(w.reach->unscheduleFromMainRunLoop());
    env.runUntilIdle();
    SimulatedNetwork::onWiFi("192.168.1.34", {kGateway});
    env.runUntilIdle();
    EXPECT_EQ(w.reports->size(), 1u);
}

TEST_F(PlatformReachabilityTest, SchedulingAgainGivesANewFirstReport) {
    SimulatedNetwork::onWiFi("192.168.1.34", {kGateway});
    auto w = watch(kGateway);
    EXPECT_TRUE(w.reach->scheduleOnMainRunLoop());  // already scheduled: no second first report
    env.runUntilIdle();
    EXPECT_EQ(w.reports->size(), 1u);
    // Unscheduling and scheduling again queues a new first report even though the flags did not
    // change, so kReachable appears twice.
    w.reach->unscheduleFromMainRunLoop();
    w.reach->scheduleOnMainRunLoop();
    env.runUntilIdle();
    EXPECT_EQ(*w.reports, (std::vector<std::uint32_t>{kReachable, kReachable}));
}

TEST_F(PlatformReachabilityTest, ReleasedOrSilencedReferencesAreNotCalled) {
    SimulatedNetwork::onWiFi("192.168.1.34", {kGateway});
    auto released = watch(kGateway);
    auto silenced = watch(kGateway);
    // A null callback silences the reference while it stays scheduled.
    silenced.reach->setCallback(nullptr);
    released.reach.reset();  // goes away with a report queued
    env.runUntilIdle();
    SimulatedNetwork::offline();
    env.runUntilIdle();
    // Neither the queued first reports nor the later offline change reach either recorder.
    EXPECT_TRUE(released.reports->empty());
    EXPECT_TRUE(silenced.reports->empty());
}

TEST_F(PlatformReachabilityTest, SystemBackendReadsInterfacesAndLookups) {
    struct Case {
        const char* name;
        std::vector<net::InterfaceAddress> interfaces;
        std::string target;
        std::uint32_t expected;
    };
    // In these entries the last field is false only for eth1, which makes it the down interface.
    const net::InterfaceAddress lo{"lo", net::AddressFamily::IPv4, "127.0.0.1", true, true};
    const net::InterfaceAddress wifi{"en0", net::AddressFamily::IPv4, "192.168.1.34", false, true};
    const net::InterfaceAddress wired{"eth0", net::AddressFamily::IPv4, "172.17.0.2", false, true};
    const net::InterfaceAddress wiredDown{"eth1", net::AddressFamily::IPv4, "172.18.0.2", false, false};
    const net::InterfaceAddress cell{"pdp_ip0", net::AddressFamily::IPv4, "10.0.0.7", false, true};
    // From these cases, any up interface that is neither loopback nor cellular gives kReachable,
    // and cellular alone adds kCellular. Loopback alone gives 0, and a name must resolve. A name
    // that resolves only to loopback addresses is reachable even without a network.
    const std::vector<Case> cases = {
        {"Wi-Fi up", {lo, wifi}, kGateway, kReachable},
        {"wired counts as Wi-Fi", {lo, wired}, kGateway, kReachable},
        {"cellular and Wi-Fi", {lo, cell, wifi}, kGateway, kReachable},
        {"cellular only", {lo, cell}, kGateway, kReachable | kCellular},
        {"loopback only", {lo}, kGateway, 0u},
        {"interface down", {lo, wiredDown}, kGateway, 0u},
        {"name does not resolve", {lo, wifi}, "unknown.example", 0u},
        {"loopback host without a network", {lo}, "local.test", kReachable},
        {"address literal", {lo, wifi}, "192.168.1.1", kReachable},
        {"internet without a network", {lo}, "0.0.0.0", 0u},
        {"internet on Wi-Fi", {lo, wifi}, "0.0.0.0", kReachable},
    };
    // The host table is set once for all cases; only the interface list changes from case to case.
    net::setSimulatedHosts({{kGateway, {"192.168.1.1"}}, {"local.test", {"127.0.0.1", "::1"}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net::setSimulatedInterfaces(c.interfaces);
        auto reach = c.target == "0.0.0.0" ? NetworkReachability::withAddress(net::SocketAddress::ipv4Any())
                                           : NetworkReachability::withHostName(c.target);
        ASSERT_TRUE(reach);
        EXPECT_EQ(flagsOf(reach), c.expected);
    }
}

TEST_F(PlatformReachabilityTest, SystemBackendReportsFromABackgroundLookup) {
    net::setSimulatedHosts({{kGateway, {"192.168.1.1"}}});
    net::setSimulatedInterfaces({{"en0", net::AddressFamily::IPv4, "192.168.1.34", false, true}});
    auto w = watch(kGateway);
    // The system backend also reports asynchronously; nothing arrives during watch().
    EXPECT_TRUE(w.reports->empty());
    env.runUntilIdle();
    EXPECT_EQ(*w.reports, (std::vector<std::uint32_t>{kReachable}));
    EXPECT_TRUE(*w.allOnMain);
    // No polling under the mock clock: fast-forwarding finds nothing to run.
    env.fastForwardBy(60);
    EXPECT_EQ(w.reports->size(), 1u);
}

}  // namespace
