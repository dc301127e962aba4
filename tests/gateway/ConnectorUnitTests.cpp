#include <gtest/gtest.h>

#include "gateway/KSGatewayConnector.h"
#include "gateway/KSGatewaySettings.h"
#include "gateway/KSNetwork.h"
#include "gateway/KSReachability.h"
#include "gateway/KSURLFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NetworkInterfaces.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/foundation/TaskEnvironment.h"

using namespace kestrune;

namespace {

class GatewayURLFormatterTest : public ::testing::Test {
protected:
    void SetUp() override { KSGatewaySettings::setGatewayHost("harbex.home"); }
    void TearDown() override { KSGatewaySettings::reset(); }
    platform::TaskEnvironment env;
    std::shared_ptr<KSGatewayConnector> connector = KSGatewayConnector::make();
};

TEST_F(GatewayURLFormatterTest, LocalOrThroughTheTunnel) {
    struct Row {
        std::int64_t port;
        std::string urlTemplate;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {-1, "http://%@/ws", "http://harbex.home/ws"},
        {0, "http://%@/sysbus/NMC/Wifi:get", "http://harbex.home/sysbus/NMC/Wifi:get"},
        {1, "http://%@/ws", "http://localhost:1/ws?service=webif"},
        {8443, "http://%@/sysbus/NMC/Wifi:get", "http://localhost:8443/sysbus/NMC/Wifi:get?service=webif"},
        {8443, "http://%@/ws?service=other&a=b", "http://localhost:8443/ws?a=b&service=webif"},
        {8443, "http://%@/ws?service=x&service=y", "http://localhost:8443/ws?service=webif"},
        {-1, "http://%@/%@/ws", std::nullopt},
        {-1, "http://harbex/ws", std::nullopt},
        {-1, "http://%@ /ws", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.urlTemplate + " port " + std::to_string(row.port));
        connector->setRemoteTunnelPort(row.port);
        auto url = connector->urlFormatter()->urlForTemplate(row.urlTemplate);
        ASSERT_EQ(url.has_value(), row.expected.has_value());
        if (url) {
            EXPECT_EQ(url->absoluteString(), *row.expected);
        }
    }
}

TEST_F(GatewayURLFormatterTest, DeviceKeysAreOnePathSegmentNeverAPlaceholder) {
    const std::string tmpl =
        KSURLFormatter::templateWithPathSegment("http://%@/sysbus/Devices/Device/%K:setName", "ID:a/b %@ c?");
    auto url = connector->urlFormatter()->urlForTemplate(tmpl);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), "http://harbex.home/sysbus/Devices/Device/ID:a%2Fb%20%25@%20c%3F:setName");
}

TEST_F(GatewayURLFormatterTest, HeadersNeedAContext) {
    platform::URLRequest request;
    EXPECT_FALSE(connector->configureHeadersForRequest(nullptr));
    EXPECT_FALSE(connector->configureHeadersForRequest(&request));
    EXPECT_TRUE(request.allHTTPHeaderFields().empty());
}

TEST(GatewayReachabilityTest, FlagsToStatus) {
    using namespace platform;
    const std::pair<std::uint32_t, std::int64_t> rows[] = {
        {0, KSReachabilityStatusNotReachable},
        {kReachabilityFlagReachable, KSReachabilityStatusReachableViaWiFi},
        {kReachabilityFlagReachable | kReachabilityFlagIsWWAN, KSReachabilityStatusReachableViaWWAN},
        {kReachabilityFlagReachable | kReachabilityFlagConnectionRequired, KSReachabilityStatusNotReachable},
        {kReachabilityFlagReachable | kReachabilityFlagConnectionRequired | kReachabilityFlagConnectionOnDemand,
         KSReachabilityStatusReachableViaWiFi},
        {kReachabilityFlagReachable | kReachabilityFlagConnectionRequired | kReachabilityFlagConnectionOnDemand |
             kReachabilityFlagInterventionRequired,
         KSReachabilityStatusNotReachable},
        {kReachabilityFlagIsWWAN, KSReachabilityStatusNotReachable},
    };
    for (auto [flags, status] : rows) EXPECT_EQ(KSReachability::networkStatusForFlags(flags), status) << flags;
    EXPECT_EQ(KSReachabilityMonitor::stringForStatus(7), "Unknown");
    EXPECT_EQ(KSReachabilityMonitor::stringForStatus(2), "Via WiFi");
}

class GatewayWLANMonitoringTest : public ::testing::Test {
protected:
    void SetUp() override { KSGatewaySettings::setGatewayHost("harbex.home"); }
    void TearDown() override { KSGatewaySettings::reset(); }
    platform::TaskEnvironment env;
    platform::ScopedSimulatedNetwork network{};
    std::shared_ptr<KSGatewayConnector> connector = KSGatewayConnector::make();
};

TEST_F(GatewayWLANMonitoringTest, ConnectorFollowsTheGatewaysReachabilityOverWiFi) {
    auto monitor = std::make_shared<KSReachabilityMonitor>();
    EXPECT_EQ(monitor->internetConnectionStatus(), KSInternetConnectionStatusNotReachable);

    platform::SimulatedNetwork::onWiFi("192.168.1.34", {"harbex.home"});
    EXPECT_FALSE(connector->gatewayReachableByWLAN());  // no report before the platform's first one
    connector->startWLANMonitoring();
    EXPECT_FALSE(connector->gatewayReachableByWLAN());
    env.fastForwardBy(1.0);
    EXPECT_TRUE(connector->gatewayReachableByWLAN());

    platform::SimulatedNetwork::cellularOnly({"harbex.home"});
    env.fastForwardBy(1.0);
    EXPECT_FALSE(connector->gatewayReachableByWLAN());
    EXPECT_EQ(connector->reachabilityMonitor()->internetConnectionStatus(), KSInternetConnectionStatusViaCarrier);

    platform::SimulatedNetwork::onWiFi("192.168.1.34", {"harbex.home"});
    env.fastForwardBy(1.0);
    EXPECT_TRUE(connector->gatewayReachableByWLAN());

    // After stopping, the flag keeps its last value.
    connector->stopWLANMonitoring();
    platform::SimulatedNetwork::offline();
    env.fastForwardBy(10.0);
    EXPECT_TRUE(connector->gatewayReachableByWLAN());
    EXPECT_EQ(connector->reachabilityMonitor()->internetConnectionStatus(), KSInternetConnectionStatusNotReachable);
}

TEST(GatewaySettingsTest, ReachabilityWatchesTheHostPartOnly) {
    struct Row {
        const char* setting;
        const char* host;
    };
    const Row rows[] = {
        {"harbex.home", "harbex.home"},
        {"harbex.home:8080", "harbex.home"},
        {"127.0.0.1:18431", "127.0.0.1"},
        {"192.168.1.1", "192.168.1.1"},
        {"[fe80::1]:8080", "fe80::1"},
        {"[::1]", "::1"},
        {"fe80::1", "fe80::1"},  // a bare IPv6 address has no port
        {"", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(KSGatewaySettings::hostNameWithoutPort(row.setting), row.host) << row.setting;
}

// A gateway host with a port is watched by its host part: the flag follows that host's reachability.
TEST(GatewayWLANMonitoringPortTest, AHostWithAPortIsWatchedByItsHostPart) {
    struct Row {
        const char* setting;
        const char* reachable;
    };
    const Row rows[] = {{"127.0.0.1:18431", "127.0.0.1"}, {"harbex.home:80", "harbex.home"}, {"[::1]:8080", "::1"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        platform::TaskEnvironment env;
        platform::ScopedSimulatedNetwork network{};
        platform::SimulatedNetwork::onWiFi("192.168.1.34", {row.reachable});
        KSGatewaySettings::setGatewayHost(row.setting);
        auto connector = KSGatewayConnector::make();
        KSGatewaySettings::reset();
        connector->startWLANMonitoring();
        env.fastForwardBy(1.0);
        EXPECT_TRUE(connector->gatewayReachableByWLAN());
        platform::SimulatedNetwork::setHostReachable(row.reachable, false);
        env.fastForwardBy(1.0);
        EXPECT_FALSE(connector->gatewayReachableByWLAN());
        connector->stopWLANMonitoring();
    }
}

struct RemoteDelegate : KSClientDelegate {
    bool implements = true;
    std::uint64_t state = KSRemoteConnectivityStateRemote;
    bool respondsToCheckConnectivityWithCompletion() const override { return implements; }
    void checkConnectivityWithCompletion(std::function<void(std::uint64_t)> completion) override { completion(state); }
};

TEST_F(GatewayWLANMonitoringTest, RemoteTunnelIsActiveOnlyWhenTheHostSaysRemote) {
    auto ask = [&] {
        std::optional<bool> answer;
        bool onMain = false;
        connector->checkRemoteTunnelActiveWithCompletion([&](bool active) {
            answer = active;
            onMain = platform::DispatchQueue::isMainThread();
        });
        EXPECT_FALSE(answer.has_value());  // always asynchronous
        env.runUntilIdle();
        EXPECT_TRUE(onMain);
        return answer;
    };
    EXPECT_EQ(ask(), false);  // no delegate
    auto delegate = std::make_shared<RemoteDelegate>();
    connector->setClientDelegate(delegate);
    EXPECT_EQ(ask(), true);
    delegate->state = KSRemoteConnectivityStateLocal;
    EXPECT_EQ(ask(), false);
    delegate->state = KSRemoteConnectivityStateRemote;
    delegate->implements = false;
    EXPECT_EQ(ask(), false);
}

TEST(GatewayNetworkTest, PhoneAddressByInterface) {
    using platform::net::AddressFamily;
    using platform::net::InterfaceAddress;
    struct Row {
        const char* name;
        std::vector<InterfaceAddress> interfaces;
        std::string chosen;
        std::optional<std::string> wifi;
    };
    const InterfaceAddress lo{"lo0", AddressFamily::IPv4, "127.0.0.1", true};
    const InterfaceAddress en0{"en0", AddressFamily::IPv4, "192.168.1.34", false};
    const InterfaceAddress cell{"pdp_ip0", AddressFamily::IPv4, "10.0.0.7", false};
    const InterfaceAddress other{"utun3", AddressFamily::IPv4, "172.16.0.9", false};
    const InterfaceAddress en0v6{"en0", AddressFamily::IPv6, "fe80::1", false};
    const Row rows[] = {
        {"wifi after cellular", {lo, cell, en0}, "192.168.1.34", "192.168.1.34"},
        {"wifi before cellular", {lo, en0, cell}, "192.168.1.34", "192.168.1.34"},
        {"cellular only", {lo, cell}, "10.0.0.7", std::nullopt},
        {"other then cellular", {other, cell}, "10.0.0.7", std::nullopt},
        {"other only", {other}, "172.16.0.9", std::nullopt},
        {"loopback only", {lo}, "192.168.1.2", std::nullopt},
        {"ipv6 wifi filtered out", {en0v6, cell}, "10.0.0.7", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform::net::setSimulatedInterfaces(row.interfaces);
        EXPECT_EQ(KSNetwork::getLocalIPWithFilterIPV4(true), row.chosen);
        EXPECT_EQ(KSNetwork::getLocalWifiIPWithFilterIPV4(true), row.wifi);
    }
    platform::net::setSimulatedInterfaces({lo, en0v6, cell});
    EXPECT_EQ(KSNetwork::getLocalIPsAndTypes(false),
              (std::vector<std::string>{"fe80::1", "en0", "10.0.0.7", "pdp_ip0"}));
    platform::net::clearSimulatedInterfaces();
}

TEST(GatewayNetworkTest, InclusiveIPv4Range) {
    EXPECT_TRUE(KSNetwork::ipv4Address("192.168.1.10", "192.168.1.10", "192.168.1.10"));
    EXPECT_FALSE(KSNetwork::ipv4Address("192.168.2.1", "192.168.1.1", "192.168.1.255"));
    EXPECT_TRUE(KSNetwork::ipv4Address("192.168.1.200", "192.168.1.1", "192.168.1.255"));
    EXPECT_FALSE(KSNetwork::ipv4Address("192.168.1.5", "192.168.1.1", "not-an-ip"));
    EXPECT_FALSE(KSNetwork::ipv4Address("x", "192.168.1.1", "192.168.1.2"));
    std::uint32_t value = 0;
    EXPECT_TRUE(KSNetwork::convertIpv4Address("10.0.0.1", &value));
    EXPECT_EQ(value, 0x0A000001u);
}

}  // namespace
