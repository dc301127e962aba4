// The device list search over every kind of row (device names, storage labels, handsets, VPN users): case
// ignored in any script, accents kept.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>

#include "flows/device_list/KSDeviceListOverview.h"
#include "platform/foundation/JSON.h"
#include "requests/common/KSRequestTopology.h"
#include "requests/telephony/KSHandset.h"
#include "requests/usb/KSUSBDevice.h"
#include "services/KSHandsetInformation.h"

using namespace kestrune;

namespace {

const char* const kHome = R"({"status": [
{"Key": "HGW", "Name": "Harbex", "Active": true, "Tags": "hgw", "Children": [
  {"Key": "lan", "Name": "lan", "Active": true, "Tags": "interface bridge lan", "Children": [
    {"Key": "wl0", "Name": "wl0", "Active": true, "Tags": "interface vap wifi", "OperatingFrequencyBand": "2.4GHz",
     "Children": [
      {"Key": "screen", "Name": "Écran Salon", "Active": true, "Tags": "edev ipv4", "InterfaceName": "wl0"},
      {"Key": "speaker", "Name": "Kitchen speaker", "Active": true, "Tags": "edev ipv4", "InterfaceName": "wl0"}]},
    {"Key": "vpn", "Name": "VPN", "Active": true, "Tags": "edev vpnclient",
     "VPNClient": {"Username": "Ζωή", "PublicIPAddress": "203.0.113.45"}}]}]}
]})";

struct SearchRow {
    const char* name;
    const char* search;
    std::size_t devices;
    std::size_t storage;
    std::size_t handsets;
    std::size_t vpn;
};

void PrintTo(const SearchRow& row, std::ostream* out) { *out << row.name; }

class DeviceListSearchTest : public ::testing::TestWithParam<SearchRow> {};

TEST_P(DeviceListSearchTest, EveryKindOfRowIgnoresCaseInAnyScript) {
    const auto& row = GetParam();
    auto topology = std::make_shared<KSRequestTopology>(nullptr);
    ASSERT_TRUE(topology->processResponse(platform::JSON::parse(kHome)));
    const KSUSBDeviceList storage{KSUSBDevice(platform::JSON{{"id", "u1"}, {"label", "Фото отпуска"}, {"type", "usb-disk"}})};
    const KSHandsetInformationList handsets{KSHandsetInformation(
        KSHandset(platform::JSON{{"name", "Τηλέφωνο κουζίνας"}, {"endpointType", "DECT"}, {"enable", "Enabled"}}),
        std::string("0102030405"))};
    KSDeviceListOverview overview(std::make_shared<KSTopologyOverview>(topology), storage, handsets,
                                  KSDeviceListApplicationSwitchResultOff, std::string(row.search));
    EXPECT_EQ(overview.connectedDevicesViaWLAN().size(), row.devices);
    ASSERT_TRUE(overview.connectedUSBDevices());
    EXPECT_EQ(overview.connectedUSBDevices()->size(), row.storage);
    ASSERT_TRUE(overview.connectedHandsets());
    EXPECT_EQ(overview.connectedHandsets()->size(), row.handsets);
    EXPECT_EQ(overview.connectedVPNDevices().size(), row.vpn);
}

INSTANTIATE_TEST_SUITE_P(
    Searches, DeviceListSearchTest,
    ::testing::Values(SearchRow{"LatinLowerFindsCapital", "écran", 1, 0, 0, 0},
                      SearchRow{"LatinCapitalFindsLower", "SALON", 1, 0, 0, 0},
                      SearchRow{"LatinAccentKept", "ecran", 0, 0, 0, 0},
                      SearchRow{"AsciiAsBefore", "SPEAKER", 1, 0, 0, 0},
                      SearchRow{"CyrillicStorageLabel", "ФОТО", 0, 1, 0, 0},
                      SearchRow{"CyrillicStorageLabelLower", "отпуска", 0, 1, 0, 0},
                      SearchRow{"GreekHandset", "ΤΗΛΈΦΩΝΟ", 0, 0, 1, 0},
                      SearchRow{"GreekHandsetLower", "κουζίνας", 0, 0, 1, 0},
                      SearchRow{"GreekVPNUser", "ζωή", 0, 0, 0, 1},
                      SearchRow{"NoSearch", "", 2, 1, 1, 1}),
    [](const ::testing::TestParamInfo<SearchRow>& info) { return std::string(info.param.name); });

// The filters behind every list: without a predicate the list as it is (absent names included), else the
// elements whose name holds the text, in order; an element without a name never matches.
TEST(DeviceListFilters, NoPredicateKeepsTheListElseTheMatchesInOrder) {
    const KSUSBDeviceList storage{KSUSBDevice(platform::JSON{{"id", "u1"}, {"label", "Photos"}}),
                                  KSUSBDevice(platform::JSON{{"id", "u2"}, {"label", "Backup"}}),
                                  KSUSBDevice(platform::JSON{{"id", "u3"}}),
                                  KSUSBDevice(platform::JSON{{"id", "u4"}, {"label", "old photo album"}})};
    const auto handset = [](const char* name) {
        platform::JSON json{{"endpointType", "DECT"}, {"enable", "Enabled"}};
        if (name) json["name"] = name;
        return KSHandsetInformation(KSHandset(json), std::string("line"));
    };
    const KSHandsetInformationList handsets{handset("Photo booth"), handset(nullptr), handset("Hall")};
    const KSVPNNodeList vpn{std::make_shared<KSVPNNode>("v1", "photographer", "203.0.113.1"), nullptr,
                            std::make_shared<KSVPNNode>("v2", std::nullopt, "203.0.113.2"),
                            std::make_shared<KSVPNNode>("v3", "bob", "203.0.113.3")};
    const KSDeviceListPredicate none;
    const KSDeviceListPredicate photo = platform::CaseInsensitiveSearch("PHOTO");

    EXPECT_EQ(KSDeviceListOverview::filteredUSBDevices(storage, none).size(), 4u);
    EXPECT_EQ(KSDeviceListOverview::filteredHandsets(handsets, none).size(), 3u);
    EXPECT_EQ(KSDeviceListOverview::filteredVPNNodes(vpn, none), vpn);
    EXPECT_TRUE(KSDeviceListOverview::filteredUSBDevices({}, photo).empty());

    const auto disks = KSDeviceListOverview::filteredUSBDevices(storage, photo);
    ASSERT_EQ(disks.size(), 2u);
    EXPECT_EQ(disks[0].label(), "Photos");
    EXPECT_EQ(disks[1].label(), "old photo album");
    const auto phones = KSDeviceListOverview::filteredHandsets(handsets, photo);
    ASSERT_EQ(phones.size(), 1u);
    EXPECT_EQ(phones[0].name(), "Photo booth");
    EXPECT_EQ(KSDeviceListOverview::filteredVPNNodes(vpn, photo), KSVPNNodeList{vpn.front()});

    // The item lists are built from the filtered lists: a null client makes no row, filtered or not.
    EXPECT_EQ(KSDeviceListOverview::mapDeviceListItemsToVPNNodes(vpn, none).size(), 3u);
    EXPECT_EQ(KSDeviceListOverview::mapDeviceListItemsToUSBDevices(storage, photo).size(), 2u);
}

}  // namespace
