// How each request class reads answers: good answers, a missing "status", members of the wrong type and the
// special values each call knows. processResponse is called directly with the parsed answer.
#include "requests/RequestTestSupport.h"

using namespace kestrune;
using namespace kestrune::testing;

namespace {

// One catalogue entry: a factory for the request, the raw answer text, whether processResponse
// should return true, and an optional check that runs afterwards on the request's read values.
struct AnswerRow {
    const char* name;
    MakeRequest make;
    const char* answer;
    bool accepted;
    std::function<void(KSRequest&)> check;
};

// Makes gtest print a row as its name only, instead of dumping its bytes, when a parameter appears
// in a failure.
void PrintTo(const AnswerRow& row, std::ostream* os) { *os << row.name; }

template <typename T, typename... Args>
MakeRequest make(Args... args) {
    // Copies the arguments into the lambda and passes them after the connector to T's constructor,
    // so each call builds a fresh request. For example, make<KSRequestSetName>(std::string("k"),
    // std::string("n")) builds KSRequestSetName(c, "k", "n").
    return [=](const Connector& c) { return std::make_shared<T>(c, args...); };
}

// The operator platform wraps its answer as a JSON text in "status".
std::string platformAnswer(const char* inner) { return platform::JSON{{"status", std::string(inner)}}.dump(); }

// Rows keep only c_str() pointers into these strings, so the strings must outlive every test run.
// Here the inner code is 200 with an empty data list, which is accepted with an empty device list.
const std::string kUSBEmpty = platformAnswer(R"({"status":200,"data":[]})");
// The inner code 403 is expected to be refused by both the USB list and the unmount request.
const std::string kUSB403 = platformAnswer(R"({"status":403})");
// Code 200 with no data member is still refused.
const std::string kUSBNoData = platformAnswer(R"({"status":200})");
// The first device has the listed members, with supported given as the text "true". The second has
// only an unrecognized type, which the check expects to read as Unknown and not supported.
const std::string kUSBDevices = platformAnswer(
    R"({"status":200,"data":[{"id":"a","label":"L","type":"sd-card","freeSpace":5,"supported":"true"},{"type":"x"}]})");
// data is an object instead of a list, which is expected to be refused.
const std::string kUSBDataNotList = platformAnswer(R"({"status":200,"data":{"id":"a"}})");
// Unmount success comes from the inner code: 200 is accepted, while 500 and a missing code are
// refused.
const std::string kUnmount500 = platformAnswer(R"({"status":500})");
const std::string kUnmount200 = platformAnswer(R"({"status":200})");
const std::string kUnmountNoCode = platformAnswer(R"({"data":[]})");
// The VPN configuration answers carry no inner code; the settings sit directly in the wrapped
// object.
const std::string kVPNFull = platformAnswer(R"({"enabled":true,"username":"u","password":"p","presharedkey":"k"})");
// enabled is the text "1" and is still read as enabled, but the missing presharedkey makes the
// answer refused.
const std::string kVPNNoKey = platformAnswer(R"({"enabled":"1","username":"u","password":"p"})");
// A numeric password is expected to refuse the whole answer.
const std::string kVPNPasswordNumber =
    platformAnswer(R"({"enabled":true,"username":"u","password":123,"presharedkey":"k"})");
// Device answers are a wrapped list; an empty list is accepted with no address.
const std::string kVPNDevicesEmpty = platformAnswer("[]");
// With two devices, the first address is the one expected.
const std::string kVPNDevices = platformAnswer(R"([{"ipAddress":"10.0.0.2"},{"ipAddress":"10.0.0.3"}])");
// A device without ipAddress, or an object in place of the list, is refused.
const std::string kVPNDeviceNoAddress = platformAnswer(R"([{"name":"x"}])");
const std::string kVPNDevicesObject = platformAnswer(R"({"ipAddress":"10.0.0.2"})");

// Both bands share SSID, passphrase and mode but differ in advertisement and VAP state, and the
// answer is expected to be accepted.
const char* const kWLANGood = R"({"status":{"wlanvap":{
    "wl0":{"SSID":"Home","SSIDAdvertisementEnabled":true,"VAPStatus":"Up",
           "Security":{"KeyPassPhrase":"pass","ModeEnabled":"WPA2","WEPKey":""}},
    "wl1":{"SSID":"Home","SSIDAdvertisementEnabled":false,"VAPStatus":"Down",
           "Security":{"KeyPassPhrase":"pass","ModeEnabled":"WPA2","WEPKey":""}}}}})";
// wl0 lacks WEPKey. The check expects wl0's SSID and passphrase to be read already and wl1's SSID
// to stay empty, so wl0 is read before wl1.
const char* const kWLANNo24WEP = R"({"status":{"wlanvap":{
    "wl0":{"SSID":"Home","SSIDAdvertisementEnabled":true,"VAPStatus":"Up",
           "Security":{"KeyPassPhrase":"pass","ModeEnabled":"WPA2"}},
    "wl1":{"SSID":"Home","SSIDAdvertisementEnabled":false,"VAPStatus":"Down",
           "Security":{"KeyPassPhrase":"pass","ModeEnabled":"WPA2","WEPKey":""}}}}})";
// Identical except for wl1's mode, so the answer is accepted but the bands do not match.
const char* const kWLANModeDiffers = R"({"status":{"wlanvap":{
    "wl0":{"SSID":"Home","SSIDAdvertisementEnabled":true,"VAPStatus":"Up",
           "Security":{"KeyPassPhrase":"pass","ModeEnabled":"WPA2","WEPKey":""}},
    "wl1":{"SSID":"Home","SSIDAdvertisementEnabled":true,"VAPStatus":"Up",
           "Security":{"KeyPassPhrase":"pass","ModeEnabled":"WPA3","WEPKey":""}}}}})";
// wl1's SSID is a number, which is expected to refuse the answer.
const char* const kWLAN5SSIDNumber = R"({"status":{"wlanvap":{
    "wl0":{"SSID":"Home","SSIDAdvertisementEnabled":true,"VAPStatus":"Up",
           "Security":{"KeyPassPhrase":"pass","ModeEnabled":"WPA2","WEPKey":""}},
    "wl1":{"SSID":5,"SSIDAdvertisementEnabled":true,"VAPStatus":"Up",
           "Security":{"KeyPassPhrase":"pass","ModeEnabled":"WPA2","WEPKey":""}}}}})";

// Each detail is an object whose Value member holds the reading, and empty objects are accepted.
// NumberOfMobileBars holds the text "3", which is expected to read as 3.
const char* const kWWANGood = R"({"status":{"cellularSignalStrength":{"Value":-80},"wifiReceivedSignalStrength":{},
    "softwareVersion":{},"wwanIPAddress":{},"wwanAPN":{},"cellularStatus":{"Value":"Up"},
    "cellularTechnology":{"Value":"LTE"},"NumberOfMobileBars":{"Value":"3"}}})";
// Accepted, with the check expecting 0 bars for the empty object and Unknown for both "Down" and
// "5G".
const char* const kWWANBarsWithoutValue = R"({"status":{"cellularSignalStrength":{},"wifiReceivedSignalStrength":{},
    "softwareVersion":{},"wwanIPAddress":{},"wwanAPN":{},"cellularStatus":{"Value":"Down"},
    "cellularTechnology":{"Value":"5G"},"NumberOfMobileBars":{}}})";
// cellularTechnology is absent, which refuses the answer even though cellularStatus was already
// read as Up.
const char* const kWWANNoTechnology = R"({"status":{"cellularSignalStrength":{},"wifiReceivedSignalStrength":{},
    "softwareVersion":{},"wwanIPAddress":{},"wwanAPN":{},"cellularStatus":{"Value":"Up"},"NumberOfMobileBars":{}}})";
// cellularSignalStrength is text instead of an object, which refuses the answer.
const char* const kWWANDetailIsText = R"({"status":{"cellularSignalStrength":"-80","wifiReceivedSignalStrength":{},
    "softwareVersion":{},"wwanIPAddress":{},"wwanAPN":{},"cellularStatus":{"Value":"Up"},
    "cellularTechnology":{"Value":"LTE"},"NumberOfMobileBars":{"Value":3}}})";

// Builds the whole catalogue on each call. R is the base type the checks receive, and as<T>
// reaches the concrete request's getters. In NextLogs_UnknownId, the remaining ids start as [1,2]
// and the answer carries 9, the text "2" and an entry without _meta. Only 2 is removed, so [1]
// remains.
std::vector<AnswerRow> rows() {
    using R = KSRequest;
    // The same status can mean different things per request: null is accepted by SetName and
    // SetWLAN but refused by SetType. The number 0 is accepted by SetCombinedWLAN but refused by
    // SetLED, where, among the numbers tried, only 1 is accepted.
    return {
        // Application switch: "status" must be true; the mode is "data"."mode".
        {"AppSwitch_On", make<KSRequestApplicationSwitch>(), R"({"status":true,"data":{"mode":"ON"}})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestApplicationSwitch>(r).state(), KSApplicationSwitchStateOn); }},
        {"AppSwitch_OffMode", make<KSRequestApplicationSwitch>(), R"({"status":true,"data":{"mode":"OFF"}})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestApplicationSwitch>(r).state(), KSApplicationSwitchStateOff); }},
        {"AppSwitch_NoData", make<KSRequestApplicationSwitch>(), R"({"status":true})", true, nullptr},
        {"AppSwitch_StatusFalse", make<KSRequestApplicationSwitch>(), R"({"status":false})", false, nullptr},
        {"AppSwitch_NoStatus", make<KSRequestApplicationSwitch>(), R"({"data":{"mode":"ON"}})", false, nullptr},
        {"AppSwitch_ModeNotText", make<KSRequestApplicationSwitch>(), R"({"status":true,"data":{"mode":1}})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestApplicationSwitch>(r).state(), KSApplicationSwitchStateOff); }},
        // WAN status.
        {"WAN_UnknownLinkType", make<KSRequestWANStatus>(),
         R"({"status":true,"data":{"IPAddress":"1.2.3.4","LinkType":"cable"}})", true,
         [](R& r) {
             // LinkType "cable" is not a known type and reads as Unknown, while the answer is
             // still accepted.
             EXPECT_EQ(as<KSRequestWANStatus>(r).wanLinktype(), KSWanLinktypeUnknown);
             EXPECT_EQ(as<KSRequestWANStatus>(r).ipAddress(), "1.2.3.4");
         }},
        {"WAN_GFast", make<KSRequestWANStatus>(), R"({"status":true,"data":{"IPAddress":"1.2.3.4","LinkType":"g.fast"}})",
         true, [](R& r) { EXPECT_EQ(as<KSRequestWANStatus>(r).wanLinktype(), KSWanLinktypeGFast); }},
        {"WAN_StatusFalse", make<KSRequestWANStatus>(), R"({"status":false,"data":{"IPAddress":"1.2.3.4"}})", false,
         nullptr},
        {"WAN_NoAddress", make<KSRequestWANStatus>(), R"({"status":true,"data":{}})", false, nullptr},
        {"WAN_AddressNotText", make<KSRequestWANStatus>(), R"({"status":true,"data":{"IPAddress":["1.2.3.4"]}})", false,
         [](R& r) { EXPECT_EQ(as<KSRequestWANStatus>(r).ipAddress(), std::nullopt); }},
        // Set name: null means renamed (handsets); false fails.
        {"SetName_True", make<KSRequestSetName>(std::string("k"), std::string("n")), R"({"status":true})", true, nullptr},
        {"SetName_Null", make<KSRequestSetName>(std::string("k"), std::string("n")), R"({"status":null})", true, nullptr},
        {"SetName_False", make<KSRequestSetName>(std::string("k"), std::string("n")), R"({"status":false})", false, nullptr},
        {"SetName_NoStatus", make<KSRequestSetName>(std::string("k"), std::string("n")), R"({})", false, nullptr},
        {"SetName_StatusObject", make<KSRequestSetName>(std::string("k"), std::string("n")), R"({"status":{}})", false,
         nullptr},
        {"SetType_True", make<KSRequestSetDeviceType>(std::string("k"), std::string("tv")), R"({"status":true})", true,
         nullptr},
        {"SetType_Null", make<KSRequestSetDeviceType>(std::string("k"), std::string("tv")), R"({"status":null})", false,
         nullptr},
        {"SetType_TextTrue", make<KSRequestSetDeviceType>(std::string("k"), std::string("tv")), R"({"status":"true"})",
         true, nullptr},
        {"DeviceInfo_AnyStatus", make<KSRequestDeviceInfo>(), R"({"status":false})", true, nullptr},
        {"DeviceInfo_NoStatus", make<KSRequestDeviceInfo>(), R"({"errors":[]})", false, nullptr},
        {"DeviceList_NoStatus", make<KSRequestDeviceList>(), R"({})", false, nullptr},
        // Device details by UUID: both members needed.
        {"UUID_Both", make<KSRequestDeviceDetailsUUID>(std::string("u")),
         R"({"status":{"Manufacturer":"M","ModelName":"X"}})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestDeviceDetailsUUID>(r).modelName(), "X"); }},
        {"UUID_NoModel", make<KSRequestDeviceDetailsUUID>(std::string("u")), R"({"status":{"Manufacturer":"M"}})", false,
         [](R& r) { EXPECT_EQ(as<KSRequestDeviceDetailsUUID>(r).manufacturer(), "M"); }},
        {"UUID_StatusList", make<KSRequestDeviceDetailsUUID>(std::string("u")), R"({"status":[1]})", false, nullptr},
        {"WakeOnLan_False", make<KSRequestWakeOnLan>(std::string("k")), R"({"status":false})", false, nullptr},
        {"WakeOnLan_True", make<KSRequestWakeOnLan>(std::string("k")), R"({"status":true})", true, nullptr},
        // WAN speed: dsl0 needs both rates, else both from dsl_sfp.
        {"Speed_Dsl0", make<KSRequestGetWANSpeed>(),
         R"({"status":{"dsl":{"dsl0":{"UpstreamCurrRate":10,"DownstreamCurrRate":"20"},"dsl_sfp":{"UpstreamCurrRate":1}}}})",
         true,
         [](R& r) {
             // dsl0 has both rates, with the downstream rate as the text "20" read as 20, so
             // dsl_sfp's lone upstream rate is not used. The fiber rate is expected to stay
             // kNotFound.
             auto& s = as<KSRequestGetWANSpeed>(r);
             EXPECT_EQ(s.fiberBitRate(), KSRequestGetWANSpeed::kNotFound);
             EXPECT_EQ(s.upstreamDSLBitRate(), 10);
             EXPECT_EQ(s.downstreamDSLBitRate(), 20);
         }},
        {"Speed_Sfp", make<KSRequestGetWANSpeed>(),
         R"({"status":{"dsl":{"dsl0":{"UpstreamCurrRate":10},"dsl_sfp":{"UpstreamCurrRate":1,"DownstreamCurrRate":2}}}})",
         true,
         [](R& r) {
             // dsl0 lacks the downstream rate, so both rates come from dsl_sfp (1 and 2); dsl0's
             // upstream 10 is not combined with dsl_sfp.
             EXPECT_EQ(as<KSRequestGetWANSpeed>(r).upstreamDSLBitRate(), 1);
             EXPECT_EQ(as<KSRequestGetWANSpeed>(r).downstreamDSLBitRate(), 2);
         }},
        {"Speed_RateObject", make<KSRequestGetWANSpeed>(), R"({"status":{"eth":{"eth0":{"CurrentBitRate":{}}}}})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestGetWANSpeed>(r).fiberBitRate(), KSRequestGetWANSpeed::kNotFound); }},
        {"NetworkLogs_List", make<KSRequestNetworkLogs>(), R"({"status":[{"a":1}]})", true, nullptr},
        {"NetworkLogs_NotList", make<KSRequestNetworkLogs>(), R"({"status":"x"})", false, nullptr},
        {"ReadLogs_NoIds", make<KSRequestReadLogs>(), R"({"status":{"_stream":"cpu"}})", false, nullptr},
        {"ReadLogs_IdsNotList", make<KSRequestReadLogs>(), R"({"status":{"_stream":"cpu","_uniqueid_list":5}})", false,
         nullptr},
        {"NextLogs_UnknownId", make<KSRequestNextLogs>(J("[1,2]")),
         R"({"status":[{"_meta":{"_uniqueid":9}},{"_meta":{"_uniqueid":"2"}},{"x":1}]})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestNextLogs>(r).remainingUniqueIDList(), J("[1]")); }},
        // Telephony.
        {"Dect_False", make<KSRequestDectBaseState>(), R"({"status":false})", true,
         [](R& r) { EXPECT_FALSE(as<KSRequestDectBaseState>(r).dectEnabled()); }},
        {"Dect_Object", make<KSRequestDectBaseState>(), R"({"status":{}})", false, nullptr},
        {"Handsets_NotList", make<KSRequestListHandsets>(), R"({"status":{"name":"x"}})", false, nullptr},
        {"Trunks_Empty", make<KSRequestListTrunks>(), R"({"status":[]})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestListTrunks>(r).directoryNumberForLine("L"), ""); }},
        {"Groups_NoStatus", make<KSRequestListGroups>(), R"({})", false, nullptr},
        // A refusal is a null "status" with "errors": no list, so no success with an empty one.
        {"Handsets_Refused", make<KSRequestListHandsets>(), R"({"status":null,"errors":[{"error":13}]})", false,
         nullptr},
        {"Trunks_False", make<KSRequestListTrunks>(), R"({"status":false})", false, nullptr},
        {"Groups_Object", make<KSRequestListGroups>(), R"({"status":{}})", false, nullptr},
        {"NetworkLogs_Refused", make<KSRequestNetworkLogs>(), R"({"status":null,"errors":[]})", false, nullptr},
        {"NextLogs_Object", make<KSRequestNextLogs>(J("[1]")), R"({"status":{"_meta":{"_uniqueid":1}}})", false,
         nullptr},
        {"Presence_Refused", make<KSRequestHXPresence>(), R"({"status":null,"errors":[]})", false, nullptr},
        // Wi-Fi configuration.
        {"WLAN_Good", make<KSRequestGetWLANConfig>(), kWLANGood, true,
         [](R& r) {
             // wl0 is Up and wl1 is Down, so the two VAP states are read separately.
             auto& w = as<KSRequestGetWLANConfig>(r);
             EXPECT_TRUE(w.wl0_VAPStatus());
             EXPECT_FALSE(w.wl1_VAPStatus());
             EXPECT_TRUE(w.configurationsMatch());  // advertisement and VAP state are not compared
         }},
        {"WLAN_No24WEPKey", make<KSRequestGetWLANConfig>(), kWLANNo24WEP, false,
         [](R& r) {
             // These values were read before the missing WEPKey refused the answer.
             auto& w = as<KSRequestGetWLANConfig>(r);
             EXPECT_EQ(w.wl0_SSID(), "Home");
             EXPECT_EQ(w.wl0_KeyPassPhrase(), "pass");
             EXPECT_EQ(w.wl1_SSID(), "");  // 5 GHz not read
         }},
        {"WLAN_ModeDiffers", make<KSRequestGetWLANConfig>(), kWLANModeDiffers, true,
         [](R& r) { EXPECT_FALSE(as<KSRequestGetWLANConfig>(r).configurationsMatch()); }},
        {"WLAN_5SSIDNumber", make<KSRequestGetWLANConfig>(), kWLAN5SSIDNumber, false, nullptr},
        {"WLAN_NoStatus", make<KSRequestGetWLANConfig>(), R"({})", false, nullptr},
        {"SetWLAN_False", make<KSRequestSetWLANConfig>(std::shared_ptr<KSRequestSetWLANConfigTask>(
                              std::make_shared<KSRequestSetWLANConfigTaskToggle5ghzRadio>(false))),
         R"({"status":false})", false, nullptr},
        {"SetWLAN_Null", make<KSRequestSetWLANConfig>(std::shared_ptr<KSRequestSetWLANConfigTask>(
                             std::make_shared<KSRequestSetWLANConfigTaskToggle5ghzRadio>(false))),
         R"({"status":null})", true, nullptr},
        {"Combined_Zero", make<KSRequestSetCombinedWLAN>(true), R"({"status":0})", true, nullptr},
        {"Combined_False", make<KSRequestSetCombinedWLAN>(true), R"({"status":false})", false, nullptr},
        {"SetWPS_False", make<KSRequestSetWPS>(true), R"({"status":false})", false, nullptr},
        {"SetWPS_True", make<KSRequestSetWPS>(true), R"({"status":true})", true, nullptr},
        {"GetWPS_NoStatusButData", make<KSRequestGetWPS>(), R"({"data":{"WPSEnable":"true"}})", true,
         [](R& r) { EXPECT_TRUE(as<KSRequestGetWPS>(r).wpsEnabled()); }},
        {"GetWPS_NoData", make<KSRequestGetWPS>(), R"({"status":true})", false, nullptr},
        {"GetWPS_FlagObject", make<KSRequestGetWPS>(), R"({"data":{"WPSEnable":{}}})", false, nullptr},
        // Extender and LED.
        {"Unpair_Anything", make<KSRequestUnpairMeshel>(std::string("k")), R"({"errors":1})", true, nullptr},
        {"Brightness_False", make<KSRequestSetMeshelBrightness>(std::string("k"), std::int64_t{3}), R"({"status":false})",
         false, nullptr},
        {"Brightness_True", make<KSRequestSetMeshelBrightness>(std::string("k"), std::int64_t{3}), R"({"status":true})",
         true, nullptr},
        {"GetLED_False", make<KSRequestGetHarbexLEDStatus>(), R"({"status":{"AutoSwitchOff":false}})", true,
         [](R& r) { EXPECT_FALSE(as<KSRequestGetHarbexLEDStatus>(r).autoSwitchOff()); }},
        {"GetLED_Empty", make<KSRequestGetHarbexLEDStatus>(), R"({"status":{}})", false, nullptr},
        {"GetLED_List", make<KSRequestGetHarbexLEDStatus>(), R"({"status":{"AutoSwitchOff":[true]}})", false, nullptr},
        {"SetLED_True", make<KSRequestSetHarbexLEDStatus>(true), R"({"status":true})", true, nullptr},
        {"SetLED_One", make<KSRequestSetHarbexLEDStatus>(true), R"({"status":1})", true, nullptr},
        {"SetLED_False", make<KSRequestSetHarbexLEDStatus>(true), R"({"status":false})", false, nullptr},
        {"SetLED_Zero", make<KSRequestSetHarbexLEDStatus>(true), R"({"status":0})", false, nullptr},
        {"SetLED_Two", make<KSRequestSetHarbexLEDStatus>(true), R"({"status":2})", false, nullptr},
        {"Pairing_Reconnecting", make<KSRequestSAHPairing>(), R"({"status":{"Status":"Reconnecting"}})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestSAHPairing>(r).pairingStatus(), KSSAHPairingStatusReconnecting); }},
        {"Pairing_LowerCase", make<KSRequestSAHPairing>(), R"({"status":{"Status":"paired"}})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestSAHPairing>(r).pairingStatus(), KSSAHPairingStatusUnknown); }},
        // Booster.
        {"Presence_InactiveThenActive", make<KSRequestHXPresence>(),
         R"({"status":[{"Key":"a","Active":false},{"Key":"b","Active":true}]})", true,
         [](R& r) {
             // One entry with Active true makes the booster present and active; the inactive first
             // entry does not end the scan.
             EXPECT_TRUE(as<KSRequestHXPresence>(r).boosterPresent());
             EXPECT_TRUE(as<KSRequestHXPresence>(r).boosterActive());
         }},
        {"Presence_OnlyInactive", make<KSRequestHXPresence>(), R"({"status":[{"Key":"a","Active":false}]})", true,
         [](R& r) {
             // An entry with Active false still counts as present, though not active.
             EXPECT_TRUE(as<KSRequestHXPresence>(r).boosterPresent());
             EXPECT_FALSE(as<KSRequestHXPresence>(r).boosterActive());
         }},
        {"Presence_NoActiveMember", make<KSRequestHXPresence>(), R"({"status":[{"Key":"a"},7]})", true,
         [](R& r) { EXPECT_FALSE(as<KSRequestHXPresence>(r).boosterPresent()); }},
        {"Presence_Empty", make<KSRequestHXPresence>(), R"({"status":[]})", true, nullptr},
        {"Presence_NotList", make<KSRequestHXPresence>(), R"({"status":{"Active":true}})", false, nullptr},
        {"WWAN_CaseDiffers", make<KSRequestWWANMode>(), R"({"status":"disable"})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestWWANMode>(r).mode(), KSWWANModeUnknown); }},
        {"WWAN_Disable", make<KSRequestWWANMode>(), R"({"status":"Disable"})", true,
         [](R& r) { EXPECT_EQ(as<KSRequestWWANMode>(r).mode(), KSWWANModeDisabled); }},
        {"MPTCP_Suspended", make<KSRequestMultipathTCP>(), R"({"status":{"Enable":"0","Status":"Suspended"}})", true,
         [](R& r) {
             // Enable as the text "0" reads as false, and "Suspended" maps to its own status
             // value.
             EXPECT_FALSE(as<KSRequestMultipathTCP>(r).enable());
             EXPECT_EQ(as<KSRequestMultipathTCP>(r).status(), KSMPTCPStatusSuspended);
         }},
        // The gateway's refusal (a null "status" with "errors") or a "status" of the wrong type is no mode and
        // no service state: never "Unknown" or "not enabled".
        {"WWAN_Refused", make<KSRequestWWANMode>(), R"({"status":null,"errors":[{"error":13}]})", false, nullptr},
        {"WWAN_NotText", make<KSRequestWWANMode>(), R"({"status":{"Mode":"MPTCP"}})", false, nullptr},
        {"MPTCP_Refused", make<KSRequestMultipathTCP>(), R"({"status":null,"errors":[{"error":13}]})", false, nullptr},
        {"MPTCP_StatusNotObject", make<KSRequestMultipathTCP>(), R"({"status":"Running"})", false, nullptr},
        {"WWANInfo_Refused", make<KSRequestNetWWANDeviceInfo>(), R"({"status":null,"errors":[]})", false, nullptr},
        {"WWANInfo_Good", make<KSRequestNetWWANDeviceInfo>(), kWWANGood, true,
         [](R& r) { EXPECT_EQ(as<KSRequestNetWWANDeviceInfo>(r).numberOfMobileBars(), 3); }},
        {"WWANInfo_BarsWithoutValue", make<KSRequestNetWWANDeviceInfo>(), kWWANBarsWithoutValue, true,
         [](R& r) {
             // The answer is accepted while bars, status and technology each fall back to zero or
             // Unknown.
             auto& w = as<KSRequestNetWWANDeviceInfo>(r);
             EXPECT_EQ(w.numberOfMobileBars(), 0);
             EXPECT_EQ(w.cellularStatus(), KSCellularStatusUnknown);
             EXPECT_EQ(w.cellularTechnology(), KSCellularTechnologyTypeUnknown);
         }},
        {"WWANInfo_NoTechnology", make<KSRequestNetWWANDeviceInfo>(), kWWANNoTechnology, false,
         [](R& r) { EXPECT_EQ(as<KSRequestNetWWANDeviceInfo>(r).cellularStatus(), KSCellularStatusUp); }},
        {"WWANInfo_DetailIsText", make<KSRequestNetWWANDeviceInfo>(), kWWANDetailIsText, false, nullptr},
        // Operator platform.
        {"USB_Empty", make<KSRequestDevicesUSB>(), kUSBEmpty.c_str(), true,
         [](R& r) { EXPECT_TRUE(as<KSRequestDevicesUSB>(r).usbDevices()->empty()); }},
        {"USB_403", make<KSRequestDevicesUSB>(), kUSB403.c_str(), false,
         [](R& r) { EXPECT_FALSE(as<KSRequestDevicesUSB>(r).usbDevices().has_value()); }},
        {"USB_NoData", make<KSRequestDevicesUSB>(), kUSBNoData.c_str(), false, nullptr},
        {"USB_DataNotList", make<KSRequestDevicesUSB>(), kUSBDataNotList.c_str(), false, nullptr},
        {"USB_Devices", make<KSRequestDevicesUSB>(), kUSBDevices.c_str(), true,
         [](R& r) {
             // Dereferences the optional because this accepted row expects a list to be set, then
             // copies it out.
             auto devices = *as<KSRequestDevicesUSB>(r).usbDevices();
             ASSERT_EQ(devices.size(), 2u);
             EXPECT_EQ(devices[0].type(), KSUSBDeviceTypeSDCard);
             // The first device has freeSpace but no capacity or used space, and both missing
             // values read as kNotFound.
             EXPECT_EQ(devices[0].capacityKB(), KSUSBDevice::kNotFound);
             EXPECT_EQ(devices[0].usedSpaceKB(), KSUSBDevice::kNotFound);
             // The text "true" counts as supported; the second device has no supported member and
             // reads as false.
             EXPECT_TRUE(devices[0].supported());
             EXPECT_EQ(devices[1].type(), KSUSBDeviceTypeUnknown);
             EXPECT_FALSE(devices[1].supported());
         }},
        {"USB_NullStatus", make<KSRequestDevicesUSB>(), R"({"status":null})", false, nullptr},
        {"USB_StatusNotJSON", make<KSRequestDevicesUSB>(), R"({"status":"{not json"})", false, nullptr},
        {"USB_StatusNumber", make<KSRequestDevicesUSB>(), R"({"status":200})", false, nullptr},
        {"Unmount_200", make<KSRequestUnmountUSB>(std::string("id")), kUnmount200.c_str(), true, nullptr},
        {"Unmount_500", make<KSRequestUnmountUSB>(std::string("id")), kUnmount500.c_str(), false, nullptr},
        {"Unmount_403", make<KSRequestUnmountUSB>(std::string("id")), kUSB403.c_str(), false, nullptr},
        {"Unmount_NoCode", make<KSRequestUnmountUSB>(std::string("id")), kUnmountNoCode.c_str(), false, nullptr},
        {"Unmount_NullStatus", make<KSRequestUnmountUSB>(std::string("id")), R"({"status":null})", false, nullptr},
        {"VPN_Full", make<KSRequestVPNGetConfig>(), kVPNFull.c_str(), true,
         [](R& r) { EXPECT_EQ(as<KSRequestVPNGetConfig>(r).presharedKey(), "k"); }},
        {"VPN_NoPresharedKey", make<KSRequestVPNGetConfig>(), kVPNNoKey.c_str(), false,
         [](R& r) {
             // enabled, username and password are read before the missing key refuses the answer,
             // so they stay available while presharedKey stays empty.
             auto& v = as<KSRequestVPNGetConfig>(r);
             EXPECT_TRUE(v.enabled());
             EXPECT_EQ(v.username(), "u");
             EXPECT_EQ(v.password(), "p");
             EXPECT_EQ(v.presharedKey(), std::nullopt);
         }},
        {"VPN_PasswordNumber", make<KSRequestVPNGetConfig>(), kVPNPasswordNumber.c_str(), false, nullptr},
        {"VPN_NullStatus", make<KSRequestVPNGetConfig>(), R"({"status":null})", false, nullptr},
        {"VPNDevices_Empty", make<KSRequestVPNGetDevice>(), kVPNDevicesEmpty.c_str(), true,
         [](R& r) { EXPECT_EQ(as<KSRequestVPNGetDevice>(r).ipAddress(), std::nullopt); }},
        {"VPNDevices_First", make<KSRequestVPNGetDevice>(), kVPNDevices.c_str(), true,
         [](R& r) { EXPECT_EQ(as<KSRequestVPNGetDevice>(r).ipAddress(), "10.0.0.2"); }},
        {"VPNDevices_NoAddress", make<KSRequestVPNGetDevice>(), kVPNDeviceNoAddress.c_str(), false, nullptr},
        {"VPNDevices_Object", make<KSRequestVPNGetDevice>(), kVPNDevicesObject.c_str(), false, nullptr},
    };
}

// Parameterized over AnswerRow, so each catalogue row becomes its own test.
class RequestAnswerTest : public ::testing::TestWithParam<AnswerRow> {};

TEST_P(RequestAnswerTest, ReadsTheAnswer) {
    const AnswerRow& row = GetParam();
    // The connector is null because processResponse is called directly and nothing is sent.
    auto request = row.make(nullptr);
    // Only the outer answer is parsed here; for operator-platform rows, the request itself reads
    // the JSON text inside "status".
    EXPECT_EQ(request->processResponse(platform::JSON::parse(row.answer)), row.accepted);
    // The check runs whether or not the answer was accepted, so refused rows can still test values
    // read before the refusal.
    if (row.check) row.check(*request);
}

// Test names come from each row's name, so names must stay unique and use only letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Catalogue, RequestAnswerTest, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
