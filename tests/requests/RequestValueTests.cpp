// The value classes and queries that travel with the catalogue: handsets and trunk lines, storage devices,
// Wi-Fi configuration tasks, signal bars and the names of the result enumerations.
#include "requests/RequestTestSupport.h"

using namespace kestrune;
using namespace kestrune::testing;

namespace {

TEST(RequestHandsetTest, EndpointEnableAndStatusCodings) {
    struct Case {
        const char* object;
        KSHandsetEndpointType type;
        bool enable;
        KSHandsetStatus status;
    } cases[] = {
        {R"({"endpointType":"FXS","enable":"Enabled","status":"Up"})", KSHandsetEndpointTypeFXS, true, KSHandsetStatusUp},
        {R"({"endpointType":"DECT_GAP","enable":"enabled","status":"Disabled"})", KSHandsetEndpointTypeDECT, false,
         KSHandsetStatusDisabled},
        {R"({"endpointType":"SIP","enable":"Enabled"})", KSHandsetEndpointTypeSIP, true, KSHandsetStatusUnknown},
        {R"({"endpointType":"fxs","enable":true,"status":1})", KSHandsetEndpointTypeUnknown, false, KSHandsetStatusUnknown},
        {R"({})", KSHandsetEndpointTypeUnknown, false, KSHandsetStatusUnknown},
    };
    for (const auto& c : cases) {
        KSHandset handset(J(c.object));
        EXPECT_EQ(handset.endpointType(), c.type) << c.object;
        EXPECT_EQ(handset.enable(), c.enable) << c.object;
        EXPECT_EQ(handset.status(), c.status) << c.object;
    }
    KSHandset notAnObject(J("[1]"));
    EXPECT_EQ(notAnObject.name(), std::nullopt);
    EXPECT_NE(KSHandset(J(R"({"name":"FXS1"})")).description().find("name = FXS1, endpointType = "
                                                                    "KSHandsetEndpointTypeUnknown, enable = NO"),
              std::string::npos);
}

TEST(RequestHandsetTest, ActiveHandsetsAreEnabledFXSAndDECTInAnswerOrder) {
    KSRequestListHandsets request(nullptr);
    EXPECT_TRUE(request.allActiveHandsets().empty());  // nothing stored yet
    ASSERT_TRUE(request.processResponse(J(R"({"status":[
        {"name":"a","endpointType":"SIP","enable":"Enabled"},
        {"name":"b","endpointType":"DECT 6.0","enable":"Enabled"},
        {"name":"c","endpointType":"FXS","enable":"ENABLED"},
        {"name":"d","endpointType":"FXS","enable":"Enabled","status":"Disabled"},
        "not a handset"]})")));
    auto active = request.allActiveHandsets();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].name(), "b");
    EXPECT_EQ(active[1].name(), "d");
}

TEST(RequestTrunkTest, DirectoryNumberOfTheFirstMatchingLine) {
    KSRequestListTrunks request(nullptr);
    EXPECT_EQ(request.directoryNumberForLine("L1"), "");
    ASSERT_TRUE(request.processResponse(J(R"({"status":[
        {"name":"t0"},
        {"name":"t1","trunk_lines":[{"name":"L0"},{"name":"L1","directoryNumber":"111"},{"name":"L2","directoryNumber":"null"}]},
        {"name":"t2","trunk_lines":[{"name":"L1","directoryNumber":"222"},{"name":"L3","directoryNumber":5}]}]})")));
    EXPECT_EQ(request.directoryNumberForLine("L1"), "111");  // first trunk wins
    EXPECT_EQ(request.directoryNumberForLine("L2"), "");     // the text "null"
    EXPECT_EQ(request.directoryNumberForLine("L3"), "");     // a number is no directory number
    EXPECT_EQ(request.directoryNumberForLine("L9"), "");
}

TEST(RequestUSBDeviceTest, SizesTypesAndDescription) {
    KSUSBDevice disk(J(R"({"label":"Photos","capacity":"100","freeSpace":40,"type":"usb-disk","fsType":"ext4",
                          "id":"d1","supported":1})"));
    EXPECT_EQ(disk.capacityKB(), 100);
    EXPECT_EQ(disk.usedSpaceKB(), 60);
    EXPECT_EQ(disk.type(), KSUSBDeviceTypeUSBDisk);
    EXPECT_TRUE(disk.supported());
    EXPECT_NE(disk.description().find("label = Photos, capacityKB = 100, freespaceKB = 40, type = KSUSBDeviceTypeUSBDisk, "
                                      "fsType = ext4, diskID = d1, supported = YES"),
              std::string::npos);
    KSUSBDevice odd(J(R"({"capacity":{},"type":""})"));
    EXPECT_EQ(odd.capacityKB(), KSUSBDevice::kNotFound);
    EXPECT_EQ(odd.type(), KSUSBDeviceTypeUnknown);
    KSUSBDevice extreme(J(R"({"capacity":-9223372036854775807,"freeSpace":9223372036854775806})"));
    EXPECT_EQ(extreme.usedSpaceKB(), KSUSBDevice::kNotFound);  // no overflow
}

TEST(RequestWLANTaskTest, ParametersOfEachTask) {
    EXPECT_EQ(*KSRequestSetWLANConfigTaskToggle24ghzSSIDBroadcast(false).generateParametersDict(),
              J(R"({"mibs":{"wlanvap":{"wl0":{"SSIDAdvertisementEnabled":"false"}}}})"));
    EXPECT_EQ(*KSRequestSetWLANConfigTaskToggle5ghzSSIDBroadcast(true).generateParametersDict(),
              J(R"({"mibs":{"wlanvap":{"wl1":{"SSIDAdvertisementEnabled":"true"}}}})"));
    EXPECT_EQ(*KSRequestSetWLANConfigTaskToggle24ghzRadio(true).generateParametersDict(),
              J(R"({"mibs":{"wlanradio":{"wifi0_bcm":{"PersistentEnable":"true"}}}})"));
    EXPECT_EQ(*KSRequestSetWLANConfigTaskToggle5ghzRadio(false).generateParametersDict(),
              J(R"({"mibs":{"wlanradio":{"wifi1_bcm":{"PersistentEnable":"false"}}}})"));
    KSRequestSetWLANConfigTaskConfigure24ghzCredentials credentials({"Home", "pa\"ss", "WPA2", ""});
    EXPECT_EQ(*credentials.generateParametersDict(),
              J(R"({"mibs":{"wlanvap":{"wl0":{"SSID":"Home","Security":{"KeyPassPhrase":"pa\"ss","WEPKey":"",
                  "ModeEnabled":"WPA2"},"SSIDAdvertisementEnabled":"true"}}}})"));
    EXPECT_FALSE(KSRequestSetWLANConfigTaskConfigure24ghzCredentials({"", "p", "WPA2", ""}).generateParametersDict());
    EXPECT_FALSE(KSRequestSetWLANConfigTaskConfigure24ghzCredentials({"s", "", "WPA2", ""}).generateParametersDict());
    EXPECT_FALSE(KSRequestSetWLANConfigTaskConfigure24ghzCredentials({"s", "p", "", ""}).generateParametersDict());
}

class RequestCatalogueFixture : public GatewayFixture {};

TEST_F(RequestCatalogueFixture, TaskWithoutParametersIsNotSent) {
    auto task = std::make_shared<KSRequestSetWLANConfigTaskConfigure24ghzCredentials>(
        KSWLANConfigurationData{"", "p", "m", ""});
    EXPECT_EQ(run(std::make_shared<KSRequestSetWLANConfig>(connector, task)), KSRequestResultFailedOther);
    EXPECT_TRUE(calls("NeMo/Intf/lan:setWLANConfig").empty());
}

TEST(RequestBoosterTest, SignalBarsMapping) {
    for (std::int64_t bars : {0, 1, 2}) {
        EXPECT_EQ(KSRequestNetWWANDeviceInfo::mobileSignalQualityMapping(bars), KSMobileSignalQualityMappingTypePoor);
    }
    for (std::int64_t bars : {3, 4, 5}) {
        EXPECT_EQ(KSRequestNetWWANDeviceInfo::mobileSignalQualityMapping(bars), KSMobileSignalQualityMappingTypeGood);
    }
}

TEST(RequestEnumNamesTest, NamesAreTheConstantNames) {
    EXPECT_EQ(KSRequestApplicationSwitch::stringFromKSApplicationSwitchState(1), "KSApplicationSwitchStateOn");
    EXPECT_EQ(KSRequestWANStatus::stringFromKSWanLinktype(3), "KSWanLinktypeVDSL");
    EXPECT_EQ(KSRequestSAHPairing::stringFromKSSAHPairingStatus(4), "KSSAHPairingStatusPaired");
    EXPECT_EQ(KSRequestWWANMode::stringFromKSWWANMode(2), "KSWWANModeMPTCP");
    EXPECT_EQ(KSRequestMultipathTCP::stringFromNKSMPTCPStatus(3), "KSMPTCPStatusSuspended");
    EXPECT_EQ(KSRequestNetWWANDeviceInfo::stringFromKSCellularStatus(1), "KSCellularStatusUp");
    EXPECT_EQ(KSRequestNetWWANDeviceInfo::stringFromKSCellularTechnologyType(1), "KSCellularTechnologyTypeLTE");
    EXPECT_EQ(KSRequestNetWWANDeviceInfo::stringFromKSMobileSignalQualityMappingType(0),
              "KSMobileSignalQualityMappingTypePoor");
    EXPECT_EQ(KSHandset::stringFromKSHandsetEndpointType(2), "KSHandsetEndpointTypeDECT");
    EXPECT_EQ(KSHandset::stringFromKSHandsetStatus(2), "KSHandsetStatusDisabled");
    EXPECT_EQ(KSUSBDevice::stringFromKSUSBDeviceType(2), "KSUSBDeviceTypeSDCard");
}

TEST(RequestInitialiserTest, RetryPoliciesAndTimeOuts) {
    EXPECT_EQ(KSRequestUnpairMeshel(nullptr, "k").retryPolicy(), KSRequestRetryPolicyNone);
    EXPECT_DOUBLE_EQ(KSRequestUnpairMeshel(nullptr, "k").customHttpTimeout(), 0.5);
    EXPECT_DOUBLE_EQ(KSRequestUnpairMeshel(nullptr, KSRequestRetryPolicyNormal, "k").customHttpTimeout(), 0.5);
    EXPECT_EQ(KSRequestSetName(nullptr, "k", "n").retryPolicy(), KSRequestRetryPolicyNormal);
    EXPECT_EQ(KSRequestSetWPS(nullptr, true).retryPolicy(), KSRequestRetryPolicyNormal);
    EXPECT_DOUBLE_EQ(KSRequestSetWPS(nullptr, true).customHttpTimeout(), 10.0);
    KSRequestGetWANSpeed speed(nullptr);
    EXPECT_EQ(speed.fiberBitRate(), KSRequestGetWANSpeed::kNotFound);
    KSRequestNextLogs next(nullptr, J("{}"));
    EXPECT_EQ(next.uniqueIDList(), J("[]"));
    EXPECT_EQ(next.remainingUniqueIDList(), J("[]"));
}

}  // namespace
