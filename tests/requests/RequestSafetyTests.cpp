// Device keys and ids with awkward characters reach the gateway as one path segment or one JSON string, and no
// Wi-Fi or VPN secret reaches a log line.
#include <algorithm>

#include "platform/foundation/URL.h"
#include "requests/common/KSRequestTopology.h"
#include "requests/RequestTestSupport.h"

using namespace kestrune;
using namespace kestrune::testing;

namespace {

class RequestSafetyTest : public GatewayFixture {};

const char* const kAwkwardKeys[] = {"a/b", "x?y=1", "%@", "two words", "%@/../NMC/Led:set?x"};

TEST_F(RequestSafetyTest, DeviceKeyIsOnePathSegmentOfTheBrightnessCall) {
    for (const char* key : kAwkwardKeys) {
        sim.clearRequestLog();
        run(std::make_shared<KSRequestSetMeshelBrightness>(connector, KSRequestRetryPolicyNone, key, 10));
        auto log = sim.requestLog();
        ASSERT_FALSE(log.empty()) << key;
        const auto& call = log.back();
        const std::string encoded = platform::percentEncodePathSegment(key);
        EXPECT_EQ(call.target, "/sysbus/Devices/Device/" + encoded + "/SSW/LED/Status:set") << key;
        EXPECT_EQ(encoded.find_first_of("/?"), std::string::npos) << key;
        EXPECT_EQ(call.path, std::string("/sysbus/Devices/Device/") + key + "/SSW/LED/Status:set") << key;
    }
}

TEST_F(RequestSafetyTest, DeviceKeyIsTakenLiterallyInServiceNames) {
    for (const char* key : kAwkwardKeys) {
        sim.clearRequestLog();
        run(std::make_shared<KSRequestSetName>(connector, KSRequestRetryPolicyNone, key, "n\"ame"));
        run(std::make_shared<KSRequestUnpairMeshel>(connector, key));
        run(std::make_shared<KSRequestDeviceDetailsUUID>(connector, KSRequestRetryPolicyNone, key));
        auto log = sim.requestLog();
        std::vector<std::string> services;
        for (const auto& r : log) {
            if (r.path == "/ws" && r.json.contains("service")) services.push_back(r.json["service"]);
        }
        const std::vector<std::string> expected = {std::string("Devices.Device.") + key,
                                                   std::string("Devices.Device.") + key + ".SSW",
                                                   std::string("Devices.Device.uuid:") + key};
        // The login is a service call too; the three calls come after it when it happens.
        ASSERT_GE(services.size(), 3u) << key;
        EXPECT_EQ(std::vector<std::string>(services.end() - 3, services.end()), expected) << key;
    }
}

TEST_F(RequestSafetyTest, StorageIdIsOneJSONString) {
    const std::string id = R"(disk", "method":"format)";
    run(std::make_shared<KSRequestUnmountUSB>(connector, id));
    auto sent = calls(std::string(kStorageService) + ":unmount");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json["method"], "unmount");
    EXPECT_EQ(sent[0].json["parameters"], platform::JSON({{"id", id}}));
}

TEST_F(RequestSafetyTest, RenamingReachesTheNextTopologyRead) {
    ASSERT_EQ(run(std::make_shared<KSRequestSetName>(connector, "3C:58:5D:10:20:01", "Upstairs")), KSRequestResultSucceeded);
    ASSERT_EQ(run(std::make_shared<KSRequestSetDeviceType>(connector, "3C:58:5D:10:20:01", "wireless repeater")),
              KSRequestResultSucceeded);
    ASSERT_EQ(run(std::make_shared<KSRequestUnpairMeshel>(connector, "3C:58:5D:10:20:02")), KSRequestResultSucceeded);
    auto topology = std::make_shared<KSRequestTopology>(connector);
    ASSERT_EQ(run(topology), KSRequestResultSucceeded);
    ASSERT_TRUE(topology->storedResponse());
    const std::string tree = topology->storedResponse()->dump();
    EXPECT_NE(tree.find(R"("DeviceType":"wireless repeater")"), std::string::npos);
    EXPECT_NE(tree.find(R"("Name":"Upstairs")"), std::string::npos);
    EXPECT_EQ(tree.find("Meshel living room"), std::string::npos);
    EXPECT_EQ(tree.find("3C:58:5D:10:20:02"), std::string::npos);  // unpaired: gone from the tree
    // An unknown key is refused.
    EXPECT_EQ(run(std::make_shared<KSRequestSetName>(connector, KSRequestRetryPolicyNone, "nope", "x")),
              KSRequestResultFailedParseResponse);
}

TEST_F(RequestSafetyTest, SetCallsChangeWhatLaterReadsAnswer) {
    ASSERT_EQ(run(std::make_shared<KSRequestSetHarbexLEDStatus>(connector, false)), KSRequestResultSucceeded);
    auto led = std::make_shared<KSRequestGetHarbexLEDStatus>(connector);
    ASSERT_EQ(run(led), KSRequestResultSucceeded);
    EXPECT_FALSE(led->autoSwitchOff());

    ASSERT_EQ(run(std::make_shared<KSRequestSetWPS>(connector, true)), KSRequestResultSucceeded);
    auto wps = std::make_shared<KSRequestGetWPS>(connector);
    ASSERT_EQ(run(wps), KSRequestResultSucceeded);
    EXPECT_TRUE(wps->wpsEnabled());

    auto first = std::make_shared<KSRequestGetWLANConfig>(connector);
    ASSERT_EQ(run(first), KSRequestResultSucceeded);
    ASSERT_EQ(run(std::make_shared<KSRequestSetWLANConfig>(
                  connector, std::make_shared<KSRequestSetWLANConfigTaskConfigure24ghzCredentials>(
                                 first->configurationFor5ghzWLAN()))),
              KSRequestResultSucceeded);
    ASSERT_EQ(run(std::make_shared<KSRequestSetWLANConfig>(
                  connector, std::make_shared<KSRequestSetWLANConfigTaskToggle5ghzRadio>(false))),
              KSRequestResultSucceeded);
    auto second = std::make_shared<KSRequestGetWLANConfig>(connector);
    ASSERT_EQ(run(second), KSRequestResultSucceeded);
    EXPECT_TRUE(second->configurationsMatch());
    EXPECT_TRUE(second->wl0_SSIDAdvertisementEnabled());
    EXPECT_FALSE(second->wl1_VAPStatus());

    ASSERT_EQ(run(std::make_shared<KSRequestUnmountUSB>(connector, "sd-1")), KSRequestResultSucceeded);
    auto storage = std::make_shared<KSRequestDevicesUSB>(connector);
    ASSERT_EQ(run(storage), KSRequestResultSucceeded);
    EXPECT_EQ(storage->usbDevices()->size(), 1u);
}

TEST_F(RequestSafetyTest, WifiAndVPNSecretsNeverReachALogLine) {
    auto logger = std::make_shared<RecordingLogger>();
    KSLogger::sharedInstance()->setClientLogger(logger);
    auto wlan = std::make_shared<KSRequestGetWLANConfig>(connector);
    ASSERT_EQ(run(wlan), KSRequestResultSucceeded);
    wlan->configurationsMatch();  // logs both pass phrases when they differ
    ASSERT_EQ(run(std::make_shared<KSRequestSetWLANConfig>(
                  connector, std::make_shared<KSRequestSetWLANConfigTaskConfigure24ghzCredentials>(
                                 KSWLANConfigurationData{"Harbex", "new-Secret-Phrase", "WPA2-Personal", "newWep-Key"}))),
              KSRequestResultSucceeded);
    ASSERT_EQ(run(std::make_shared<KSRequestVPNGetConfig>(connector)), KSRequestResultSucceeded);

    const std::vector<std::string> secrets = {"quartz-Lantern-24", "quartz\"Lantern\\5",  "quartz\\\"Lantern\\\\5",
                                              "wep24-Key",         "wep5-Key",           "new-Secret-Phrase",
                                              "newWep-Key",        "vpn-Pass\"word/9",   "vpn-Pass\\\"word",
                                              "psk-Secret-77"};
    std::size_t checked = 0;
    std::size_t answerDumps = 0;
    for (const auto& line : logger->snapshot()) {
        // The raw answer dumps too: the request registers the answer's secrets before they are written.
        if (line.find("KSHTTPRequestSender::") != std::string::npos && line.find(". Data: ") != std::string::npos)
            ++answerDumps;
        ++checked;
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    }
    EXPECT_GT(checked, 20u);
    EXPECT_GT(answerDumps, 0u);
}

}  // namespace
