// Every request class against the simulated gateway: the body that arrives (compared as parsed JSON with the
// simulator's request log), the result of a good answer with the values read, and of an answer without "status".
#include "requests/RequestTestSupport.h"

using namespace kestrune;
using namespace kestrune::testing;
using gatewaysim::Fault;

namespace {

struct SimRow {
    const char* name;
    MakeRequest make;
    const char* path;      // request path
    const char* callName;  // simulator call name
    platform::JSON body;
    std::function<void(KSRequest&)> checkGood;
    std::int64_t withoutStatus;  // result when the answer lacks "status"
};

void PrintTo(const SimRow& row, std::ostream* os) { *os << row.name; }

constexpr auto kOk = KSRequestResultSucceeded;
constexpr auto kParse = KSRequestResultFailedParseResponse;

std::vector<SimRow> rows() {
    return {
        {"ApplicationSwitch", [](auto& c) { return std::make_shared<KSRequestApplicationSwitch>(c); },
         "/sysbus/APController/PowerManagement:getMode", "APController/PowerManagement:getMode", J(R"({"parameters":{}})"),
         [](KSRequest& r) { EXPECT_EQ(as<KSRequestApplicationSwitch>(r).state(), KSApplicationSwitchStateOn); }, kParse},
        {"WANStatus", [](auto& c) { return std::make_shared<KSRequestWANStatus>(c); }, "/sysbus/NMC:getWANStatus",
         "NMC:getWANStatus", J(R"({"parameters":{}})"),
         [](KSRequest& r) {
             EXPECT_EQ(as<KSRequestWANStatus>(r).ipAddress(), "203.0.113.10");
             EXPECT_EQ(as<KSRequestWANStatus>(r).wanLinktype(), KSWanLinktypeFiber);
         },
         kParse},
        {"SetName", [](auto& c) { return std::make_shared<KSRequestSetName>(c, "3C:58:5D:10:20:01", "Lounge \"mesh\""); },
         "/ws", "Devices.Device.3C:58:5D:10:20:01:set",
         J(R"({"service":"Devices.Device.3C:58:5D:10:20:01","method":"set",
               "parameters":{"parameters":{"Name":"Lounge \"mesh\""}}})"),
         nullptr, kParse},
        {"SetDeviceType", [](auto& c) { return std::make_shared<KSRequestSetDeviceType>(c, "B8:27:EB:52:A3:0E", "printer"); },
         "/ws", "Devices.Device.B8:27:EB:52:A3:0E:set",
         J(R"({"service":"Devices.Device.B8:27:EB:52:A3:0E","method":"set",
               "parameters":{"parameters":{"DeviceType":"printer"}}})"),
         nullptr, kParse},
        {"DeviceInfo", [](auto& c) { return std::make_shared<KSRequestDeviceInfo>(c); }, "/sysbus/DeviceInfo:get",
         "DeviceInfo:get", J(R"({"parameters":{}})"), nullptr, kParse},
        {"DeviceList", [](auto& c) { return std::make_shared<KSRequestDeviceList>(c); }, "/ws", "Devices:get",
         J(R"j({"service":"Devices","method":"get","parameters":{"expression":
               "hgw or ((lan or usb or handset) and not (sip or self or zph_hidden or sysbus))"}})j"),
         nullptr, kParse},
        {"DeviceDetailsUUID",
         [](auto& c) { return std::make_shared<KSRequestDeviceDetailsUUID>(c, "7d2c4e10-3b5a-4f7e-9c1d-3c585d102001"); },
         "/ws", "Devices.Device.uuid:7d2c4e10-3b5a-4f7e-9c1d-3c585d102001:get",
         J(R"({"service":"Devices.Device.uuid:7d2c4e10-3b5a-4f7e-9c1d-3c585d102001","method":"get","parameters":{}})"),
         [](KSRequest& r) {
             EXPECT_EQ(as<KSRequestDeviceDetailsUUID>(r).manufacturer(), "Veltrona");
             EXPECT_EQ(as<KSRequestDeviceDetailsUUID>(r).modelName(), "Meshel M2");
         },
         kParse},
        {"WakeOnLan", [](auto& c) { return std::make_shared<KSRequestWakeOnLan>(c, "00:26:BB:19:82:0B"); },
         "/sysbus/WOL:sendWakeOnLan", "WOL:sendWakeOnLan",
         J(R"({"parameters":{"hostID":"00:26:BB:19:82:0B","broadcast":"true","retries":3,"interval":60000}})"), nullptr,
         kParse},
        {"GetWANSpeed", [](auto& c) { return std::make_shared<KSRequestGetWANSpeed>(c); }, "/sysbus/NeMo/Intf/data:getMIBs",
         "NeMo/Intf/data:getMIBs", J(R"({"parameters":{"mibs":""}})"),
         [](KSRequest& r) {
             auto& s = as<KSRequestGetWANSpeed>(r);
             EXPECT_EQ(s.fiberBitRate(), 1000);
             EXPECT_EQ(s.upstreamDSLBitRate(), KSRequestGetWANSpeed::kNotFound);  // dsl0 has only one rate
             EXPECT_EQ(s.downstreamDSLBitRate(), KSRequestGetWANSpeed::kNotFound);
         },
         kParse},
        {"NetworkLogs", [](auto& c) { return std::make_shared<KSRequestNetworkLogs>(c); }, "/ws",
         "Devices.Device.HGW:getEventLog",
         J(R"({"service":"Devices.Device.HGW","method":"getEventLog","parameters":{"type":"network"}})"),
         [](KSRequest& r) { EXPECT_EQ(as<KSRequestNetworkLogs>(r).networkEvents()->size(), 1u); }, kParse},
        {"ReadLogs", [](auto& c) { return std::make_shared<KSRequestReadLogs>(c); }, "/sysbus/GenLog:readLogs",
         "GenLog:readLogs", J(R"({"parameters":{"nrecords":"686","source":"Devices.Device.HGW"}})"),
         [](KSRequest& r) {
             EXPECT_EQ(as<KSRequestReadLogs>(r).stream(), "cpu");
             EXPECT_EQ(*as<KSRequestReadLogs>(r).uniqueIDList(), J("[101,102,103]"));
         },
         kParse},
        {"NextLogs", [](auto& c) { return std::make_shared<KSRequestNextLogs>(c, J("[101,102,103]")); },
         "/sysbus/GenLog:nextLogs", "GenLog:nextLogs",
         J(R"({"parameters":{"nrecords":"686","iterator":{"_stream":"cpu","_uniqueid_list":[101,102,103]}}})"),
         [](KSRequest& r) {
             EXPECT_EQ(as<KSRequestNextLogs>(r).cpuEvents()->size(), 2u);
             EXPECT_EQ(as<KSRequestNextLogs>(r).remainingUniqueIDList(), J("[103]"));
         },
         kParse},
        {"DectBaseState", [](auto& c) { return std::make_shared<KSRequestDectBaseState>(c); }, "/sysbus/DECT:getBaseState",
         "DECT:getBaseState", J(R"({"parameters":{}})"),
         [](KSRequest& r) { EXPECT_TRUE(as<KSRequestDectBaseState>(r).dectEnabled()); }, kParse},
        {"ListHandsets", [](auto& c) { return std::make_shared<KSRequestListHandsets>(c); },
         "/sysbus/VoiceService/VoiceApplication:listHandsets", "VoiceService/VoiceApplication:listHandsets",
         J(R"({"parameters":{}})"),
         [](KSRequest& r) {
             EXPECT_EQ(as<KSRequestListHandsets>(r).handsets()->size(), 5u);
             EXPECT_EQ(as<KSRequestListHandsets>(r).allActiveHandsets().size(), 3u);  // not SIP, not disabled
         },
         kParse},
        {"ListTrunks", [](auto& c) { return std::make_shared<KSRequestListTrunks>(c); },
         "/sysbus/VoiceService/VoiceApplication:listTrunks", "VoiceService/VoiceApplication:listTrunks",
         J(R"({"parameters":{}})"),
         [](KSRequest& r) {
             EXPECT_EQ(as<KSRequestListTrunks>(r).directoryNumberForLine("SIP-Trunk1-Line1"), "+33 1 23 45 67 89");
         },
         kParse},
        {"ListGroups", [](auto& c) { return std::make_shared<KSRequestListGroups>(c); },
         "/sysbus/VoiceService/VoiceApplication:listGroups", "VoiceService/VoiceApplication:listGroups",
         J(R"({"parameters":{}})"), [](KSRequest& r) { EXPECT_EQ(as<KSRequestListGroups>(r).groups()->size(), 1u); },
         kParse},
        {"GetWLANConfig", [](auto& c) { return std::make_shared<KSRequestGetWLANConfig>(c); },
         "/sysbus/NeMo/Intf/lan:getMIBs", "NeMo/Intf/lan:getMIBs",
         J(R"({"parameters":{"mibs":"wlanradio || wlanvap || penable","flag":"","traverse":"down"}})"),
         [](KSRequest& r) {
             auto& w = as<KSRequestGetWLANConfig>(r);
             EXPECT_EQ(w.wl0_SSID(), "Harbex-4F2A");
             EXPECT_FALSE(w.wl0_SSIDAdvertisementEnabled());
             EXPECT_TRUE(w.wl1_VAPStatus());
             EXPECT_EQ(w.wl1_KeyPassPhrase(), "quartz\"Lantern\\5");
             EXPECT_FALSE(w.configurationsMatch());
             EXPECT_EQ(w.configurationFor5ghzWLAN().SSID(), "Harbex-4F2A-5G");
         },
         kParse},
        {"SetWLANConfig",
         [](auto& c) {
             return std::make_shared<KSRequestSetWLANConfig>(
                 c, std::make_shared<KSRequestSetWLANConfigTaskToggle24ghzSSIDBroadcast>(true));
         },
         "/sysbus/NeMo/Intf/lan:setWLANConfig", "NeMo/Intf/lan:setWLANConfig",
         J(R"({"parameters":{"mibs":{"wlanvap":{"wl0":{"SSIDAdvertisementEnabled":"true"}}}}})"), nullptr, kParse},
        {"SetCombinedWLAN", [](auto& c) { return std::make_shared<KSRequestSetCombinedWLAN>(c, true); },
         "/sysbus/NMC/Wifi:set", "NMC/Wifi:set", J(R"({"parameters":{"ConfigurationMode":"true"}})"), nullptr, kParse},
        {"GetWPS", [](auto& c) { return std::make_shared<KSRequestGetWPS>(c); }, "/sysbus/NMC/Wifi:get", "NMC/Wifi:get",
         J(R"({"parameters":{}})"), [](KSRequest& r) { EXPECT_FALSE(as<KSRequestGetWPS>(r).wpsEnabled()); },
         kOk},  // reads "data" only
        {"SetWPS", [](auto& c) { return std::make_shared<KSRequestSetWPS>(c, false); }, "/sysbus/NMC/Wifi:setWPSEnable",
         "NMC/Wifi:setWPSEnable", J(R"({"parameters":{"enable":"false"}})"), nullptr, kParse},
        {"UnpairMeshel", [](auto& c) { return std::make_shared<KSRequestUnpairMeshel>(c, "3C:58:5D:10:20:02"); }, "/ws",
         "Devices.Device.3C:58:5D:10:20:02.SSW:unpair",
         J(R"({"service":"Devices.Device.3C:58:5D:10:20:02.SSW","method":"unpair","parameters":{}})"), nullptr,
         kOk},  // any answer is accepted
        {"SetMeshelBrightness",
         [](auto& c) { return std::make_shared<KSRequestSetMeshelBrightness>(c, "3C:58:5D:10:20:01", 25); },
         "/sysbus/Devices/Device/3C:58:5D:10:20:01/SSW/LED/Status:set", "Devices/Device/3C:58:5D:10:20:01/SSW/LED/Status:set",
         J(R"({"parameters":{"Brightness":25}})"), nullptr, kParse},
        {"GetHarbexLEDStatus", [](auto& c) { return std::make_shared<KSRequestGetHarbexLEDStatus>(c); },
         "/sysbus/NMC/Led:get", "NMC/Led:get", J(R"({"parameters":{}})"),
         [](KSRequest& r) { EXPECT_TRUE(as<KSRequestGetHarbexLEDStatus>(r).autoSwitchOff()); }, kParse},
        {"SetHarbexLEDStatus", [](auto& c) { return std::make_shared<KSRequestSetHarbexLEDStatus>(c, false); },
         "/sysbus/NMC/Led:set", "NMC/Led:set", J(R"({"parameters":{"AutoSwitchOff":"false"}})"), nullptr, kParse},
        {"SAHPairing", [](auto& c) { return std::make_shared<KSRequestSAHPairing>(c); }, "/sysbus/SAHPairing:get",
         "SAHPairing:get", J(R"({"parameters":{}})"),
         [](KSRequest& r) { EXPECT_EQ(as<KSRequestSAHPairing>(r).pairingStatus(), KSSAHPairingStatusIdle); }, kParse},
        {"HXPresence", [](auto& c) { return std::make_shared<KSRequestHXPresence>(c); }, "/ws", "Devices:get",
         J(R"({"service":"Devices","method":"get","parameters":{"expression":"netwwan"}})"),
         [](KSRequest& r) {
             EXPECT_TRUE(as<KSRequestHXPresence>(r).boosterPresent());
             EXPECT_TRUE(as<KSRequestHXPresence>(r).boosterActive());
         },
         kParse},
        {"WWANMode", [](auto& c) { return std::make_shared<KSRequestWWANMode>(c); }, "/sysbus/NMC/WWAN:getWWanMode",
         "NMC/WWAN:getWWanMode", J(R"({"parameters":{}})"),
         [](KSRequest& r) { EXPECT_EQ(as<KSRequestWWANMode>(r).mode(), KSWWANModeMPTCP); }, kParse},
        {"MultipathTCP", [](auto& c) { return std::make_shared<KSRequestMultipathTCP>(c); }, "/sysbus/MultipathTCP:get",
         "MultipathTCP:get", J(R"({"parameters":{}})"),
         [](KSRequest& r) {
             EXPECT_TRUE(as<KSRequestMultipathTCP>(r).enable());
             EXPECT_EQ(as<KSRequestMultipathTCP>(r).status(), KSMPTCPStatusRunning);
         },
         kParse},
        {"NetWWANDeviceInfo", [](auto& c) { return std::make_shared<KSRequestNetWWANDeviceInfo>(c); },
         "/sysbus/NetWWAN/Device/wwan:getResults", "NetWWAN/Device/wwan:getResults", J(R"({"parameters":{}})"),
         [](KSRequest& r) {
             auto& w = as<KSRequestNetWWANDeviceInfo>(r);
             EXPECT_EQ(w.cellularStatus(), KSCellularStatusUp);
             EXPECT_EQ(w.cellularTechnology(), KSCellularTechnologyTypeLTE);
             EXPECT_EQ(w.numberOfMobileBars(), 4);
             EXPECT_EQ(w.wwanAPN(), J(R"({"Value":"internet.example"})"));
         },
         kParse},
        {"DevicesUSB", [](auto& c) { return std::make_shared<KSRequestDevicesUSB>(c); }, "/ws",
         "com.veltrona.orbisk/ws/nas/devices.com.veltrona.orbisk.nas.devices:list",
         {{"service", kStorageService}, {"method", "list"}, {"parameters", platform::JSON::object()}},
         [](KSRequest& r) {
             auto devices = *as<KSRequestDevicesUSB>(r).usbDevices();
             ASSERT_EQ(devices.size(), 2u);
             EXPECT_EQ(devices[0].type(), KSUSBDeviceTypeUSBDisk);
             EXPECT_EQ(devices[0].usedSpaceKB(), 18750000);
             EXPECT_EQ(devices[1].freeSpaceKB(), KSUSBDevice::kNotFound);  // JSON null
             EXPECT_EQ(devices[1].usedSpaceKB(), KSUSBDevice::kNotFound);
         },
         kParse},
        {"UnmountUSB", [](auto& c) { return std::make_shared<KSRequestUnmountUSB>(c, "usb-1 disk/0?a=1"); }, "/ws",
         "com.veltrona.orbisk/ws/nas/devices.com.veltrona.orbisk.nas.devices:unmount",
         {{"service", kStorageService}, {"method", "unmount"}, {"parameters", {{"id", "usb-1 disk/0?a=1"}}}}, nullptr,
         kParse},
        {"VPNGetConfig", [](auto& c) { return std::make_shared<KSRequestVPNGetConfig>(c); }, "/ws",
         "com.veltrona.orbisk/ws/vpn.com.veltrona.orbisk.vpn:getConfig",
         {{"service", kVPNService}, {"method", "getConfig"}, {"parameters", platform::JSON::object()}},
         [](KSRequest& r) {
             auto& v = as<KSRequestVPNGetConfig>(r);
             EXPECT_TRUE(v.enabled());
             EXPECT_EQ(v.username(), "alice");
             EXPECT_EQ(v.password(), "vpn-Pass\"word/9");
             EXPECT_EQ(v.presharedKey(), "psk-Secret-77");
         },
         kParse},
        {"VPNGetDevice", [](auto& c) { return std::make_shared<KSRequestVPNGetDevice>(c); }, "/ws",
         "com.veltrona.orbisk/ws/vpn.com.veltrona.orbisk.vpn:getDevices",
         {{"service", kVPNService}, {"method", "getDevices"}, {"parameters", platform::JSON::object()}},
         [](KSRequest& r) { EXPECT_EQ(as<KSRequestVPNGetDevice>(r).ipAddress(), "192.168.1.240"); }, kParse},
    };
}

class RequestCatalogueSimTest : public GatewayFixture, public ::testing::WithParamInterface<SimRow> {};

TEST_P(RequestCatalogueSimTest, SendsItsBodyAndReadsTheAnswer) {
    const SimRow& row = GetParam();
    auto request = row.make(connector);
    ASSERT_EQ(run(request), KSRequestResultSucceeded);
    auto sent = calls(row.callName);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, row.path);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/x-sah-ws-4-call+json; charset=UTF-8");
    EXPECT_EQ(sent[0].json, row.body) << sent[0].body;
    if (row.checkGood) row.checkGood(*request);
}

TEST_P(RequestCatalogueSimTest, AnswerWithoutStatus) {
    const SimRow& row = GetParam();
    sim.injectFault(Fault::noStatus().on(row.callName));
    EXPECT_EQ(run(row.make(connector)), row.withoutStatus);
}

// The gateway refuses an unknown storage device (inner 404) and an unknown host ({"status":false}).
class RequestRefusalSimTest : public GatewayFixture {};

TEST_F(RequestRefusalSimTest, RefusedUnmountAndWakeOnLanFail) {
    struct Row {
        const char* name;
        MakeRequest make;
        std::int64_t result;
    };
    const Row refusals[] = {
        {"unmount of an unknown disk", [](auto& c) { return std::make_shared<KSRequestUnmountUSB>(c, "no-such-disk"); },
         kParse},
        {"wake on LAN of an unknown host", [](auto& c) { return std::make_shared<KSRequestWakeOnLan>(c, "no-such-host"); },
         kParse},
        {"unmount of a known disk", [](auto& c) { return std::make_shared<KSRequestUnmountUSB>(c, "sd-1"); }, kOk},
        {"wake on LAN of a known host",
         [](auto& c) { return std::make_shared<KSRequestWakeOnLan>(c, "00:26:BB:19:82:0B"); }, kOk},
    };
    for (const auto& row : refusals) EXPECT_EQ(run(row.make(connector)), row.result) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, RequestCatalogueSimTest, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
