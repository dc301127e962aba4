/*
 * Checks the client's public surface without a gateway: what the support queries and session
 * switches answer for each gateway model and firmware version, how a second credentials update
 * replaces the version manager, and how the remote tunnel port reaches the gateway connector. It
 * also covers the host objects the client holds only weakly, the services provider's lazily made
 * single instances, and the session's per-launch values under flow scopes. Icon tests show the
 * device icons cache asking the delegate only when it answers icons and falling back otherwise.
 * Every log line the client writes is captured, so tests can check both what was logged and what
 * never was.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/KSClient.h"
#include "client/KSMeshelInfo.h"
#include "client/KSServicesProvider.h"
#include "client/KSSession.h"
#include "gateway/KSFlowScope.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "services/KSDeviceIconsCache.h"
#include "gateway/KSGatewaySettings.h"
#include "platform/foundation/TaskEnvironment.h"
#include "support/KSLogger.h"

using namespace kestrune;

namespace {

// Records lines from all three log levels alike; has() matches a fragment anywhere in a line, so a
// version or phrase can be found inside a longer message.
struct LineRecorder : KSClientLogger {
    std::vector<std::string> lines;
    void ks_logDebug(const std::string& l) override { lines.push_back(l); }
    void ks_logInfo(const std::string& l) override { lines.push_back(l); }
    void ks_logError(const std::string& l) override { lines.push_back(l); }
    bool has(const std::string& text) const {
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// Gives each test a fresh client with the recorder installed, and removes the logger in TearDown
// so the client keeps no logger from a finished test.
class ClientTest : public ::testing::Test {
protected:
    void SetUp() override { client->setClientLogger(logger); }
    void TearDown() override { client->setClientLogger(nullptr); }
    platform::TaskEnvironment env;
    std::shared_ptr<KSClient> client = std::make_shared<KSClient>();
    std::shared_ptr<LineRecorder> logger = std::make_shared<LineRecorder>();
};

// With no credentials there is no version manager, so each of the four queries answers false and
// logs the reason.
TEST_F(ClientTest, SupportQueriesAnswerFalseBeforeCredentials) {
    EXPECT_FALSE(client->wlanSetupSupported());
    EXPECT_FALSE(client->boosterSetupSupported());
    EXPECT_FALSE(client->deviceListFlowSupported());
    EXPECT_FALSE(client->wlanTestFlowSupported());
    EXPECT_TRUE(logger->has("Not supported, version manager is not initialized"));
}

TEST_F(ClientTest, CredentialsDecideSupportAndSwitches) {
    // Each row is a gateway model and firmware version with the answers expected after those
    // credentials.
    struct Row {
        std::uint64_t model;
        const char* version;
        bool wlan, booster, deviceList, wlanTest, interactivePairing, ledStatus;
    };
    // The rows pin the version limits: Orion 09.00.23 has no Wi-Fi or booster setup while 09.00.24
    // has both, and 09.02.00 adds interactive pairing. Zenith 10.01.14 is the only row with LED
    // status, and Petite 99.00.00 answers false everywhere.
    const Row rows[] = {
        {KSGatewayTypeHarbexOrion, "09.00.23", false, false, true, true, false, false},
        {KSGatewayTypeHarbexOrion, "09.00.24", true, true, true, true, false, false},
        {KSGatewayTypeHarbexOrion, "09.02.00", true, true, true, true, true, false},
        {KSGatewayTypeHarbexZenith, "10.00.15", false, false, true, true, false, false},
        {KSGatewayTypeHarbexZenith, "10.01.14", true, false, true, true, true, true},
        {KSGatewayTypeHarbexMedian, "10.00.16", true, false, true, true, true, false},
        {KSGatewayTypeHarbexPetite, "99.00.00", false, false, false, false, false, false},
    };
    // Taken once before the loop: each credentials update changes the switches on this same
    // session object rather than replacing it.
    auto session = client->services()->session();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.model) + " " + row.version);
        client->updateGatewayCredentialsWithUserName("admin", "pw-secret", row.model, row.version);
        EXPECT_EQ(client->wlanSetupSupported(), row.wlan);
        EXPECT_EQ(client->boosterSetupSupported(), row.booster);
        EXPECT_EQ(client->deviceListFlowSupported(), row.deviceList);
        EXPECT_EQ(client->wlanTestFlowSupported(), row.wlanTest);
        EXPECT_EQ(session->modernPairingFlow(), row.interactivePairing);
        EXPECT_EQ(session->setHarbexStatusLED(), row.ledStatus);
        // The connector's gateway type follows the model of the latest update.
        EXPECT_EQ(client->services()->gatewayConnector()->gatewayType(), row.model);
    }
    EXPECT_TRUE(logger->has("Gateway version is 99.00.00"));
    EXPECT_TRUE(logger->has("Enabling smart pairing support"));
    EXPECT_TRUE(logger->has("Disabling set Harbex LED status support"));
    // The password passed on every update must never show up in any logged line.
    EXPECT_FALSE(logger->has("pw-secret"));
}

// A second update builds a new version manager instead of changing the old one, and the connector
// takes the new user name.
TEST_F(ClientTest, SecondCredentialsUpdateReplacesTheVersionManager) {
    client->updateGatewayCredentialsWithUserName("a", "b", 0, "10.01.14");
    auto first = client->versionManager();
    client->updateGatewayCredentialsWithUserName("c", "d", 1, "01.00.00");
    EXPECT_NE(client->versionManager(), first);
    EXPECT_EQ(client->services()->gatewayConnector()->username(), "c");
    EXPECT_FALSE(client->services()->session()->modernPairingFlow());
}

TEST_F(ClientTest, RemoteTunnelPortGoesToTheConnector) {
    // -1 means no remote tunnel has been reported yet; a reported port is kept by the client and
    // passed on to the gateway connector.
    EXPECT_EQ(client->remoteTunnelPort(), -1);
    client->remoteAccessStateChanged(8443);
    EXPECT_EQ(client->remoteTunnelPort(), 8443);
    EXPECT_EQ(client->services()->gatewayConnector()->remoteTunnelPort(), 8443);
    EXPECT_TRUE(logger->has("Remote access state changed to port 8443"));
}

// The client keeps listener and delegate only weakly: once the test drops its own pointers, both
// getters answer null. The delegate also reaches the gateway connector.
TEST_F(ClientTest, HostObjectsAreHeldWeakly) {
    struct Listener : KSClientListener {
        void reportAnalyticsState(const std::string&) override {}
        void reportAnalyticsAction(const std::string&) override {}
    };
    auto listener = std::make_shared<Listener>();
    auto delegate = std::make_shared<KSClientDelegate>();
    client->setClientListener(listener);
    client->setClientDelegate(delegate);
    EXPECT_EQ(client->clientListener(), listener);
    EXPECT_EQ(client->clientDelegate(), delegate);
    EXPECT_EQ(client->services()->gatewayConnector()->clientDelegate(), delegate);
    listener.reset();
    delegate.reset();
    EXPECT_EQ(client->clientListener(), nullptr);
    EXPECT_EQ(client->clientDelegate(), nullptr);
    EXPECT_EQ(client->frameworkVersion(), "1.0.0");
}

// Each service is made on its first request, and every later request returns that same instance.
TEST_F(ClientTest, ProviderMakesEachObjectOnceOnFirstUse) {
    KSServicesProvider provider;
    auto session = provider.session();
    EXPECT_EQ(provider.session(), session);
    EXPECT_EQ(provider.gatewayConnector(), provider.gatewayConnector());
    EXPECT_EQ(provider.teardownService(), provider.teardownService());
    EXPECT_EQ(provider.harbexLEDStatusRequester(), provider.harbexLEDStatusRequester());
    EXPECT_EQ(provider.harbexLEDStatusChanger(), provider.harbexLEDStatusChanger());
}

// The phone's name is read at each call: a name changed in the system settings shows at the next read.
TEST(ClientProviderTest, CurrentDeviceNameIsReadAtEachCall) {
    KSServicesProvider provider;
    platform::Device::current().setName("Ada's phone");
    EXPECT_EQ(provider.currentDeviceName(), "Ada's phone");
    platform::Device::current().setName("Kitchen tablet");
    EXPECT_EQ(provider.currentDeviceName(), "Kitchen tablet");
    // After the reset, the provider reports whatever default name the device then has.
    platform::Device::current().resetForTesting();
    EXPECT_EQ(provider.currentDeviceName(), platform::Device::current().name());
}

// A fresh session starts with zero, false and null values. Configuration parameters set the
// switches only from numbers or booleans, so true and 1 both enable and unknown keys are ignored.
TEST(ClientSessionTest, SwitchesAndReset) {
    KSSession session;
    EXPECT_EQ(session.connectionType(), 0u);
    EXPECT_EQ(session.usageMode(), 0u);
    EXPECT_FALSE(session.modernPairingFlow());
    EXPECT_FALSE(session.setHarbexStatusLED());
    EXPECT_FALSE(session.pendingCombineViewRequest());
    EXPECT_EQ(session.pairedBoxRenamingInfo(), nullptr);
    EXPECT_FALSE(session.externalIPv4Address().has_value());

    session.updateConfigurationWithParameters({{"Kestrune_UseInteractivePairing", true}, {"other", 1}});
    session.updateConfigurationWithParameters({{"Kestrune_UseHarbexLEDStatus", 1}});
    session.updateConfigurationWithParameters({{"Kestrune_UseInteractivePairing", "false"}});  // not a number
    // The string "false" left the switch on, as the earlier true had set it.
    EXPECT_TRUE(session.modernPairingFlow());
    EXPECT_TRUE(session.setHarbexStatusLED());

    session.setConnectionType(KSMZConnectionTypeWLAN);
    session.setUsageMode(KSMZUsageModeImproveVidora);
    session.setPairedBoxRenamingInfo(std::make_shared<KSMeshelRenamingInfo>("Meshel", "ID-1"));
    session.setExternalIPv4Address("203.0.113.7");
    session.setPendingCombineViewRequest(true);
    // reset clears the per-launch values but keeps the host's configuration switches, as the last
    // two checks show.
    session.reset();
    EXPECT_EQ(session.connectionType(), 0u);
    EXPECT_EQ(session.usageMode(), 0u);
    EXPECT_EQ(session.pairedBoxRenamingInfo(), nullptr);
    EXPECT_FALSE(session.externalIPv4Address().has_value());
    EXPECT_FALSE(session.pendingCombineViewRequest());
    EXPECT_TRUE(session.modernPairingFlow());
    EXPECT_TRUE(session.setHarbexStatusLED());
}

// Each launch that resets the session gets a run of its own: a newer launch starts afresh without touching what
// the older flow reads, and the older finds its values as it left them. The host's switches are shared; a launch
// that never reset and code of no launch share the run of no launch.
TEST(ClientSessionTest, EachLaunchHasItsOwnRun) {
    KSSession session;
    auto older = std::make_shared<KSFlowScope>();
    auto newer = std::make_shared<KSFlowScope>();
    auto noReset = std::make_shared<KSFlowScope>();
    {
        // While an Entered is alive, the session reads and writes the given scope's run; reset
        // gives that scope a run of its own.
        KSFlowScope::Entered entered(older);
        session.reset();
        session.setUsageMode(KSMZUsageModeImproveVidora);
        session.setConnectionType(KSMZConnectionTypeEthernet);
    }
    {
        KSFlowScope::Entered entered(newer);
        session.reset();
        EXPECT_EQ(session.usageMode(), 0u) << "a newer launch starts from fresh values";
        session.setUsageMode(KSMZUsageModeExtendRange);
        session.updateConfigurationWithParameters({{"Kestrune_UseInteractivePairing", true}});
    }
    {
        KSFlowScope::Entered entered(older);
        // The older scope's values are untouched by the newer launch's writes.
        EXPECT_EQ(session.usageMode(), static_cast<std::uint64_t>(KSMZUsageModeImproveVidora));
        EXPECT_EQ(session.connectionType(), static_cast<std::uint64_t>(KSMZConnectionTypeEthernet));
        EXPECT_TRUE(session.modernPairingFlow()) << "the host's switches are one for all";
    }
    // Closing the newer scope drops its run, so it can no longer shadow anything.
    newer->close();
    {
        KSFlowScope::Entered entered(older);
        session.reset();  // a run of its own again: the closed launch's is dropped, nothing else is touched
        EXPECT_EQ(session.usageMode(), 0u);
    }
    {
        // A null scope is code of no launch; its write goes to the shared run of no launch.
        KSFlowScope::Entered entered(nullptr);
        session.setExternalIPv4Address("203.0.113.7");
    }
    KSFlowScope::Entered entered(noReset);
    // noReset never called reset, so it reads the no-launch run and sees the address written under
    // the null scope.
    EXPECT_EQ(session.externalIPv4Address(), std::optional<std::string>("203.0.113.7"));
}

TEST(ClientMeshelInfoTest, Description) {
    KSMeshelInfo info("Living room", KSMeshelInfoLinkQualityPoor);
    // 0 maps to "good" and 1 to "poor", the quality the info above was built with.
    EXPECT_EQ(KSMeshelInfo::linkQualityToString(0), "good");
    EXPECT_EQ(KSMeshelInfo::linkQualityToString(1), "poor");
    EXPECT_NE(info.description().find("name = Living room, linkQuality = poor"), std::string::npos);
    // rfind with position 0 acts as a prefix test: the description starts with the class name and
    // the object's address.
    EXPECT_EQ(info.description().rfind("<KSMeshelInfo: 0x", 0), 0u);
}

}  // namespace

namespace {

// answers controls whether the delegate claims to provide icons; asked counts real icon requests,
// so a test can tell whether the cache called it.
struct IconDelegate : kestrune::KSClientDelegate {
    bool answers = true;
    int asked = 0;
    bool respondsToIconForDeviceType() const override { return answers; }
    std::shared_ptr<platform::Image> iconForDeviceType(const std::string& type) override {
        ++asked;
        return platform::Image::hostImage("host-" + type);
    }
};

TEST_F(ClientTest, IconsComeFromADelegateThatAnswersThem) {
    auto cache = client->services()->deviceIconsCache();
    auto silent = std::make_shared<IconDelegate>();
    silent->answers = false;
    client->setClientDelegate(silent);
    // A delegate that claims no icons is never called: there is no topology icon, but the
    // device-type lookup still returns the built-in fallback.
    EXPECT_FALSE(cache->iconForTopologyNode());
    auto fallback = cache->iconForDeviceType("laptop");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(silent->asked, 0);

    auto host = std::make_shared<IconDelegate>();
    client->setClientDelegate(host);
    // Cleared so the fallback cached for "laptop" isn't served instead of asking the new delegate.
    cache->resetCache();
    auto icon = cache->iconForDeviceType("laptop");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name(), "host-laptop");
    // Exactly one request reaches the delegate, and its image comes back unchanged, named
    // host-laptop.
    EXPECT_EQ(host->asked, 1);
    EXPECT_TRUE(logger->has("Icon provider returned"));
    host.reset();  // held weakly: the callback answers nothing, the fallback shows
    // Cleared again so the lookup can't reuse the dropped delegate's cached image.
    cache->resetCache();
    EXPECT_TRUE(cache->iconForDeviceType("laptop"));
}

}  // namespace
