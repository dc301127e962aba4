#include <gtest/gtest.h>

#include "model/KSSignalQualityMapping.h"
#include "model/KSTopologyNode.h"
#include "model/TopologyFixture.h"

using namespace kestrune;
using namespace kestrune::testing;
using platform::JSON;

namespace {

std::shared_ptr<KSTopologyNode> node(const char* json, KSVAPInterfaceList vaps = {}) {
    return KSTopologyNode::withDictionary(JSON::parse(json), {}, std::move(vaps));
}

KSVAPInterfaceList gatewayAPs() {
    return {std::make_shared<KSVAPInterface>("wl0", "2.4GHz", 6), std::make_shared<KSVAPInterface>("wl1", "5GHz", 36),
            std::make_shared<KSVAPInterface>("wl2", "60GHz", NSNotFound)};
}

std::string show(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "(none)"; }

// --- device type, name, activity ---

struct IdentityCase {
    const char* name;
    const char* json;
    std::uint64_t deviceType;
    std::optional<std::string> displayName;
    bool active;
};

TEST(ModelTopologyNodeTest, DeviceTypeNameAndActivity) {
    const IdentityCase cases[] = {
        {"gateway whatever its tags, name and Active", R"({"Key":"HGW","Name":"Box","Active":false,"Tags":"ssw"})",
         KSTopologyNodeDeviceTypeHarbex, "Harbex", true},
        {"extender", R"({"Key":"a","Name":"Hall","Active":true,"Tags":"edev ssw ipv4"})", KSTopologyNodeDeviceTypeMeshel,
         "Hall", true},
        {"extender without Name is Meshel", R"({"Key":"a","Tags":"ssw"})", KSTopologyNodeDeviceTypeMeshel, "Meshel",
         false},
        {"set-top box: ssw and vidora", R"({"Key":"a","Name":"TV","Tags":"ssw vidora"})", KSTopologyNodeDeviceTypeVidora,
         "TV", false},
        {"booster: ssw, vidora and netwwan", R"({"Key":"a","Name":"B","Tags":"ssw vidora netwwan"})",
         KSTopologyNodeDeviceTypeSkyrel, "B", false},
        {"booster: netwwan alone", R"({"Key":"a","Name":"B","Tags":"netwwan"})", KSTopologyNodeDeviceTypeSkyrel, "B",
         false},
        {"a token that begins with ssw is not ssw", R"({"Key":"a","Tags":"sswx ipv4"})", KSTopologyNodeDeviceTypeUnknown,
         std::nullopt, false},
        {"double blank still splits tokens", R"({"Key":"a","Tags":"ipv4  ssw"})", KSTopologyNodeDeviceTypeMeshel,
         "Meshel", false},
        {"plain device without Name", R"({"Key":"a","Tags":"ipv4","Active":true})", KSTopologyNodeDeviceTypeUnknown,
         std::nullopt, true},
        {"no Key", R"({"Name":"x","Tags":"ssw"})", KSTopologyNodeDeviceTypeUnknown, "x", false},
        {"empty Key", R"({"Key":"","Tags":"ssw"})", KSTopologyNodeDeviceTypeUnknown, std::nullopt, false},
        {"no Tags", R"({"Key":"a","Name":"x"})", KSTopologyNodeDeviceTypeUnknown, "x", false},
        // A member of the wrong type counts as absent.
        {"Key not a string", R"({"Key":7,"Tags":"ssw"})", KSTopologyNodeDeviceTypeUnknown, std::nullopt, false},
        {"Key HGW in a list", R"({"Key":["HGW"],"Tags":"ssw"})", KSTopologyNodeDeviceTypeUnknown, std::nullopt, false},
        {"Tags not a string", R"({"Key":"a","Tags":["ssw"]})", KSTopologyNodeDeviceTypeUnknown, std::nullopt, false},
        {"Name not a string", R"({"Key":"a","Name":5,"Tags":"ssw"})", KSTopologyNodeDeviceTypeMeshel, "Meshel", false},
        {"Active as text", R"({"Key":"a","Active":"true"})", KSTopologyNodeDeviceTypeUnknown, std::nullopt, false},
        {"Active as number", R"({"Key":"a","Active":1})", KSTopologyNodeDeviceTypeUnknown, std::nullopt, false},
        {"Active null", R"({"Key":"a","Active":null})", KSTopologyNodeDeviceTypeUnknown, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = node(c.json);
        EXPECT_EQ(n->deviceType(), c.deviceType);
        EXPECT_EQ(show(n->name()), show(c.displayName));
        EXPECT_EQ(n->isActive(), c.active);
    }
}

TEST(ModelTopologyNodeTest, PlainMembersAndTheirAbsentForms) {
    const auto full = node(R"({"Key":"k","Tags":"edev vpnclient interface","PhysAddress":"AA:BB","DeviceType":"laptop",
        "OperatingFrequencyBand":"5GHz","Channel":36,"VPNClient":{"Username":"alice","PublicIPAddress":"203.0.113.4"},
        "DHCPv4ServerMinAddress":"10.0.0.2","DHCPv4ServerMaxAddress":"10.0.0.9"})");
    EXPECT_EQ(full->key(), "k");
    EXPECT_EQ(full->tags(), "edev vpnclient interface");
    EXPECT_EQ(full->macAddress(), "AA:BB");
    EXPECT_EQ(full->iconDeviceType(), "laptop");
    EXPECT_EQ(full->operatingFrequencyBand(), "5GHz");
    EXPECT_EQ(full->channel(), 36);
    EXPECT_EQ(full->vpnUsername(), "alice");
    EXPECT_EQ(full->vpnPublicIP(), "203.0.113.4");
    EXPECT_EQ(full->dhcpv4ServerMinAddress(), "10.0.0.2");
    EXPECT_EQ(full->dhcpv4ServerMaxAddress(), "10.0.0.9");
    EXPECT_TRUE(full->hasInterfaceTag());
    EXPECT_TRUE(full->hasVpnClientTag());
    EXPECT_TRUE(full->hasDeviceTag("edev"));
    EXPECT_FALSE(full->hasDeviceTag("vpn"));

    const auto odd = node(R"({"Key":"k","Tags":"interfaces","PhysAddress":1,"Channel":"36","VPNClient":"alice",
        "DHCPv4ServerMinAddress":false})");
    EXPECT_EQ(odd->macAddress(), std::nullopt);
    EXPECT_EQ(odd->channel(), NSNotFound);
    EXPECT_EQ(odd->vpnUsername(), std::nullopt);
    EXPECT_EQ(odd->dhcpv4ServerMinAddress(), std::nullopt);
    EXPECT_EQ(odd->dhcpv4ServerMaxAddress(), std::nullopt);
    EXPECT_FALSE(odd->hasInterfaceTag());
    EXPECT_FALSE(odd->hasVpnClientTag());
    EXPECT_EQ(odd->iconDeviceType(), std::nullopt);
}

// --- addresses ---

TEST(ModelTopologyNodeTest, Addresses) {
    struct Case {
        const char* name;
        const char* json;
        std::optional<std::string> ipv4;
        std::optional<std::string> ipv6;
    };
    const Case cases[] = {
        {"second IPv4 entry is the reachable one",
         R"({"IPv4Address":[{"Address":"10.0.0.1","Status":"not reachable"},{"Address":"10.0.0.2","Status":"reachable"}]})",
         "10.0.0.2", std::nullopt},
        {"no reachable IPv4", R"({"IPv4Address":[{"Address":"10.0.0.1","Status":"error"}]})", std::nullopt, std::nullopt},
        {"reachable entry without Address is passed over",
         R"({"IPv4Address":[{"Status":"reachable"},{"Address":"10.0.0.3","Status":"reachable"}]})", "10.0.0.3",
         std::nullopt},
        {"IPv4Address not a list", R"({"IPv4Address":{"Address":"10.0.0.1","Status":"reachable"}})", std::nullopt,
         std::nullopt},
        {"entries of the wrong type", R"({"IPv4Address":[5,"x",{"Address":7,"Status":"reachable"}]})", std::nullopt,
         std::nullopt},
        {"global wins over an earlier link address",
         R"({"IPv6Address":[{"Address":"fe80::1","Scope":"link","Status":"reachable"},
                            {"Address":"2001:db8::1","Scope":"global","Status":"reachable"}]})",
         std::nullopt, "2001:db8::1"},
        {"site before link",
         R"({"IPv6Address":[{"Address":"fe80::1","Scope":"link","Status":"reachable"},
                            {"Address":"fec0::1","Scope":"site","Status":"reachable"}]})",
         std::nullopt, "fec0::1"},
        {"unreachable global is skipped",
         R"({"IPv6Address":[{"Address":"2001:db8::1","Scope":"global","Status":"stale"},
                            {"Address":"fe80::1","Scope":"link","Status":"reachable"}]})",
         std::nullopt, "fe80::1"},
        {"unknown scope is never taken",
         R"({"IPv6Address":[{"Address":"2001:db8::1","Scope":"planet","Status":"reachable"}]})", std::nullopt,
         std::nullopt},
        {"entry without Scope", R"({"IPv6Address":[{"Address":"2001:db8::1","Status":"reachable"}]})", std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = node(c.json);
        EXPECT_EQ(show(n->ipv4Address()), show(c.ipv4));
        EXPECT_EQ(show(n->ipv6Address()), show(c.ipv6));
    }

    // The gateway answers its "lan" node's address; without an active named "lan" node it has none.
    const auto request = fixtureTopology();
    EXPECT_EQ(request->harbexNode()->ipv4Address(), "192.168.1.1");
    EXPECT_EQ(request->harbexNode()->harbexLANNode()->key(), "lan");
    const auto lonely = node(R"({"Key":"HGW","Children":[{"Key":"lan","Active":true,
        "IPv4Address":[{"Address":"192.168.1.1","Status":"reachable"}]}]})");
    EXPECT_EQ(lonely->ipv4Address(), std::nullopt);  // the "lan" node has no Name
    EXPECT_EQ(node(R"({"Key":"x"})")->harbexLANNode(), nullptr);
}

// --- link type and Ethernet port ---

TEST(ModelTopologyNodeTest, LinkTypeAndEthernetPort) {
    struct Case {
        const char* name;
        const char* json;
        std::uint64_t linkType;
        std::int64_t ethernetPort;
    };
    const Case cases[] = {
        {"Wi-Fi interface", R"({"InterfaceName":"wl0"})", KSTopologyNodeLinkTypeWLAN, NSNotFound},
        {"upper-case Wi-Fi interface", R"({"InterfaceName":"WL1"})", KSTopologyNodeLinkTypeWLAN, NSNotFound},
        {"Ethernet port 3", R"({"InterfaceName":"eth3"})", KSTopologyNodeLinkTypeEthernet, 3},
        {"ETH2 under the gateway", R"({"InterfaceName":"ETH2"})", KSTopologyNodeLinkTypeEthernet, 2},
        {"Ethernet without number", R"({"InterfaceName":"eth"})", KSTopologyNodeLinkTypeEthernet, NSNotFound},
        {"Ethernet, first number after eth", R"({"InterfaceName":"ethx-eth12"})", KSTopologyNodeLinkTypeEthernet, 12},
        {"underscore with both: Wi-Fi tested first", R"({"InterfaceName":"_eth0_wl1"})", KSTopologyNodeLinkTypeWLAN,
         NSNotFound},
        {"underscore Ethernet", R"({"InterfaceName":"_eth4"})", KSTopologyNodeLinkTypeEthernet, 4},
        {"underscore, Layer2Interface ETH in any case", R"({"InterfaceName":"_x","Layer2Interface":"ETH1"})",
         KSTopologyNodeLinkTypeEthernet, NSNotFound},
        {"underscore, Layer2Interface Wi-Fi", R"({"InterfaceName":"_x","Layer2Interface":"Wl0"})",
         KSTopologyNodeLinkTypeWLAN, NSNotFound},
        {"underscore, no Layer2Interface", R"({"InterfaceName":"_x"})", KSTopologyNodeLinkTypeUnknown, NSNotFound},
        {"underscore, other Layer2Interface", R"({"InterfaceName":"_x","Layer2Interface":"usb0"})",
         KSTopologyNodeLinkTypeUnknown, NSNotFound},
        {"other names ignore Layer2Interface", R"({"InterfaceName":"vpn0","Layer2Interface":"eth0"})",
         KSTopologyNodeLinkTypeUnknown, NSNotFound},
        {"no InterfaceName", R"({"Layer2Interface":"eth0"})", KSTopologyNodeLinkTypeUnknown, NSNotFound},
        {"InterfaceName not a string", R"({"InterfaceName":0})", KSTopologyNodeLinkTypeUnknown, NSNotFound},
        {"port number too big saturates", R"({"InterfaceName":"eth99999999999999999999999"})",
         KSTopologyNodeLinkTypeEthernet, NSNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = node(c.json);
        EXPECT_EQ(n->linkType(), c.linkType);
        EXPECT_EQ(n->ethernetPort(), c.ethernetPort);
    }
    const auto n = node("{}");
    EXPECT_EQ(n->portNumberInInterfaceString("wl12", KSTopologyNodeLinkTypeWLAN), 12);
    EXPECT_EQ(n->portNumberInInterfaceString("eth1", KSTopologyNodeLinkTypeUnknown), NSNotFound);
    EXPECT_EQ(n->portNumberInInterfaceString("eth1", 7), NSNotFound);

    // ETH2 on a device below an extender's Wi-Fi access point counts as Wi-Fi; under the gateway it is port 2.
    const auto request = fixtureTopology();
    const auto tablet = request->nodeForKey(std::string("tablet"));
    ASSERT_TRUE(tablet);
    EXPECT_EQ(tablet->linkType(), KSTopologyNodeLinkTypeWLAN);
    EXPECT_EQ(tablet->ethernetPort(), NSNotFound);
    const auto desk = request->nodeForKey(std::string("desk"));
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->linkType(), KSTopologyNodeLinkTypeEthernet);
    EXPECT_EQ(desk->ethernetPort(), 2);
}

// --- signal values, band, channel ---

TEST(ModelTopologyNodeTest, SignalValuesAtTheScaleBoundaries) {
    struct Case {
        const char* name;
        const char* json;
        std::int64_t general;
        std::int64_t test;
        std::int64_t location;
        std::int64_t strength;
    };
    const Case cases[] = {
        {"-60 on 2.4 GHz", R"({"InterfaceName":"wl0","SignalStrength":-60})", 1, 1, 2, -60},
        {"-61 on 2.4 GHz", R"({"InterfaceName":"wl0","SignalStrength":-61})", 2, 2, 2, -61},
        {"-79 on 5 GHz", R"({"InterfaceName":"wl1","SignalStrength":-79})", 2, 2, 3, -79},
        {"-80 on 5 GHz", R"({"InterfaceName":"wl1","SignalStrength":-80})", 3, 3, 4, -80},
        {"-90", R"({"InterfaceName":"wl0","SignalStrength":-90})", 3, 3, 4, -90},
        {"-91", R"({"InterfaceName":"wl0","SignalStrength":-91})", 4, 3, 4, -91},
        {"-55 on 2.4 GHz", R"({"InterfaceName":"wl0","SignalStrength":-55})", 1, 1, 2, -55},
        {"-55 on 5 GHz", R"({"InterfaceName":"wl1","SignalStrength":-55})", 1, 1, 1, -55},
        {"-54 on 2.4 GHz", R"({"InterfaceName":"wl0","SignalStrength":-54})", 1, 1, 1, -54},
        {"-58 on 5 GHz", R"({"InterfaceName":"wl1","SignalStrength":-58})", 1, 1, 2, -58},
        {"-67 on 2.4 GHz", R"({"InterfaceName":"wl0","SignalStrength":-67})", 2, 2, 3, -67},
        {"-78 on 2.4 GHz", R"({"InterfaceName":"wl0","SignalStrength":-78})", 2, 2, 4, -78},
        {"as text", R"({"InterfaceName":"wl0","SignalStrength":"-61"})", 2, 2, 2, -61},
        {"0 dBm: no value, but the location finder passes it", R"({"InterfaceName":"wl0","SignalStrength":0})", 0, 0, 1,
         NSNotFound},
        {"missing", R"({"InterfaceName":"wl0"})", 0, 0, 0, NSNotFound},
        {"empty text", R"({"InterfaceName":"wl0","SignalStrength":""})", 0, 0, 0, NSNotFound},
        {"wrong type", R"({"InterfaceName":"wl0","SignalStrength":true})", 0, 0, 0, NSNotFound},
        {"+5 dBm", R"({"InterfaceName":"wl1","SignalStrength":5})", 1, 1, 1, 5},
        {"unknown band uses the 2.4 GHz scale", R"({"InterfaceName":"wl9","SignalStrength":-56})", 1, 1, 2, -56},
        {"Ethernet has no signal values", R"({"InterfaceName":"eth1","SignalStrength":-50})", 0, 0, 0, NSNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = node(c.json, gatewayAPs());
        EXPECT_EQ(n->wlanSignalQuality(), c.general);
        EXPECT_EQ(n->wlanTestSignalQuality(), c.test);
        EXPECT_EQ(n->locationFinderSignalQuality(), c.location);
        EXPECT_EQ(n->wlanSignalStrength(), c.strength);
    }
}

TEST(ModelTopologyNodeTest, BandAndChannelFromTheAccessPoint) {
    struct Case {
        const char* name;
        const char* json;
        std::uint64_t range;
        std::int64_t channel;
    };
    const Case cases[] = {
        {"2.4 GHz", R"({"InterfaceName":"wl0"})", KSTopologyNodeWLANRange24ghz, 6},
        {"5 GHz", R"({"InterfaceName":"wl1"})", KSTopologyNodeWLANRange5ghz, 36},
        {"other band text, no channel", R"({"InterfaceName":"wl2"})", KSTopologyNodeWLANRangeUnknown, NSNotFound},
        {"no matching access point", R"({"InterfaceName":"wl9"})", KSTopologyNodeWLANRangeUnknown, NSNotFound},
        {"case is kept when matching", R"({"InterfaceName":"WL0"})", KSTopologyNodeWLANRangeUnknown, NSNotFound},
        {"Ethernet", R"({"InterfaceName":"eth0"})", KSTopologyNodeWLANRangeUnknown, NSNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = node(c.json, gatewayAPs());
        EXPECT_EQ(n->wlanRange(), c.range);
        EXPECT_EQ(n->wlanChannel(), c.channel);
    }
}

TEST(ModelTopologyNodeTest, LinkQualityOfExtendersAndBoosters) {
    struct Case {
        const char* name;
        const char* json;
        std::uint64_t quality;
    };
    const Case cases[] = {
        {"extender on cable", R"({"Key":"a","Tags":"ssw","InterfaceName":"eth1"})", KSTopologyNodeLinkQualityGood},
        {"extender, Wi-Fi quality 1", R"({"Key":"a","Tags":"ssw","InterfaceName":"wl0","SignalStrength":-50})",
         KSTopologyNodeLinkQualityGood},
        {"extender, Wi-Fi quality 2", R"({"Key":"a","Tags":"ssw","InterfaceName":"wl0","SignalStrength":-79})",
         KSTopologyNodeLinkQualityGood},
        {"extender, Wi-Fi quality 3", R"({"Key":"a","Tags":"ssw","InterfaceName":"wl0","SignalStrength":-80})",
         KSTopologyNodeLinkQualityPoor},
        {"booster, Wi-Fi quality 4", R"({"Key":"a","Tags":"netwwan","InterfaceName":"wl0","SignalStrength":-95})",
         KSTopologyNodeLinkQualityPoor},
        {"extender on Wi-Fi without signal", R"({"Key":"a","Tags":"ssw","InterfaceName":"wl0"})",
         KSTopologyNodeLinkQualityNotApplicable},
        {"extender with unknown link", R"({"Key":"a","Tags":"ssw"})", KSTopologyNodeLinkQualityNotApplicable},
        {"laptop with quality 3", R"({"Key":"a","Tags":"ipv4","InterfaceName":"wl0","SignalStrength":-80})",
         KSTopologyNodeLinkQualityNotApplicable},
        {"gateway", R"({"Key":"HGW","InterfaceName":"eth0"})", KSTopologyNodeLinkQualityNotApplicable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(node(c.json)->linkQuality(), c.quality);
    }
}

// --- extender data ---

TEST(ModelTopologyNodeTest, ExtenderPairingLedFirmwareAndUUID) {
    struct Case {
        const char* name;
        const char* json;
        std::uint64_t pairing;
        std::int64_t brightness;
        std::optional<std::string> firmware;
        std::optional<std::string> uuid;
    };
    const Case cases[] = {
        {"synced", R"({"Key":"a","Tags":"ssw","SSW":{"State":"Synced","SoftwareVersion":"3.4","LED":[{"Brightness":60}]},
           "Children":[{"Key":""},{"Key":"x"},{"Key":"uuid:1-2uuid:3"},{"Key":"uuid:later"}]})",
         KSTopologyNodePairingStateSynced, 60, "3.4", "1-23"},
        {"paired, empty LED list", R"({"Key":"a","Tags":"ssw","SSW":{"State":"Paired","LED":[]}})",
         KSTopologyNodePairingStatePaired, NSNotFound, std::nullopt, std::nullopt},
        {"discovered, no LED", R"({"Key":"a","Tags":"ssw","SSW":{"State":"Discovered"}})",
         KSTopologyNodePairingStateDiscovered, NSNotFound, std::nullopt, std::nullopt},
        {"other state, LED without Brightness", R"({"Key":"a","Tags":"ssw","SSW":{"State":"Lost","LED":[{}]}})",
         KSTopologyNodePairingStateUnknown, NSNotFound, std::nullopt, std::nullopt},
        {"wrong types", R"({"Key":"a","Tags":"ssw","SSW":{"State":2,"SoftwareVersion":3,"LED":[{"Brightness":"60"}]},
           "Children":{"Key":"uuid:x"}})",
         KSTopologyNodePairingStateUnknown, NSNotFound, std::nullopt, std::nullopt},
        {"SSW not an object", R"({"Key":"a","Tags":"ssw","SSW":"Synced"})", KSTopologyNodePairingStateUnknown,
         NSNotFound, std::nullopt, std::nullopt},
        {"not an extender", R"({"Key":"a","Tags":"ipv4","SSW":{"State":"Synced","SoftwareVersion":"3","LED":[{"Brightness":1}]},
           "Children":[{"Key":"uuid:x"}]})",
         KSTopologyNodePairingStateUnknown, NSNotFound, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = node(c.json);
        EXPECT_EQ(n->pairingState(), c.pairing);
        EXPECT_EQ(n->meshelLEDBrightness(), c.brightness);
        EXPECT_EQ(show(n->meshelFirmwareVersion()), show(c.firmware));
        EXPECT_EQ(show(n->UUID()), show(c.uuid));
    }
}

// --- last connection ---

TEST(ModelTopologyNodeTest, LastConnectionDate) {
    struct Case {
        const char* name;
        const char* json;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"GMT date ending in Z", R"({"LastConnection":"2026-01-01T00:00:10Z"})", 1767225610.0},
        {"numeric zone offset", R"({"LastConnection":"2026-01-01T00:00:10+01:00"})", std::nullopt},
        {"lower-case z", R"({"LastConnection":"2026-01-01T00:00:10z"})", std::nullopt},
        {"fractional seconds", R"({"LastConnection":"2026-01-01T00:00:10.5Z"})", std::nullopt},
        {"empty", R"({"LastConnection":""})", std::nullopt},
        {"null", R"({"LastConnection":null})", std::nullopt},
        {"a number", R"({"LastConnection":1767225610})", std::nullopt},
        {"missing", R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto date = node(c.json)->lastConnection();
        ASSERT_EQ(date.has_value(), c.seconds.has_value());
        if (date) {
            EXPECT_DOUBLE_EQ(date->timeIntervalSince1970, *c.seconds);
        }
    }
}

// --- ancestors and devices below ---

TEST(ModelTopologyNodeTest, AncestorsAndParentNames) {
    const auto request = fixtureTopology();
    const auto tablet = request->nodeForKey(std::string("tablet"));
    ASSERT_TRUE(tablet);
    EXPECT_EQ(tablet->parentNodesString(), "HGW/lan/wl0/ext1/wl9");
    EXPECT_EQ(keysOf(tablet->parentNodes()), (std::vector<std::string>{"HGW", "ext1"}));
    EXPECT_EQ(tablet->parentName(), "Living room");
    const auto phone = request->nodeForKey(std::string("phone"));
    EXPECT_EQ(phone->parentName(), "Harbex");
    EXPECT_EQ(request->harbexNode()->parentNodesString(), "");
    EXPECT_EQ(request->harbexNode()->parentName(), std::nullopt);

    KSTopologyNodeList list = {KSTopologyNode::withDictionary(JSON::parse(R"({"Key":"a"})")),
                               KSTopologyNode::withDictionary(JSON::parse(R"({"Name":"b"})"))};
    EXPECT_EQ(KSTopologyNode::pathStringFromNodeList(list), "a/nil");
    EXPECT_EQ(KSTopologyNode::pathStringFromNodeList({}), "");
}

TEST(ModelTopologyNodeTest, ConnectedDevices) {
    const auto request = fixtureTopology();
    // The gateway: active named devices three levels down on the home side only ("lanX" is not "lan"), without
    // the network storage and without the guest side.
    const auto gateway = request->harbexNode();
    const auto devices = gateway->connectedDevices();
    EXPECT_EQ(keysOf(devices), (std::vector<std::string>{"phone", "ext1", "tv", "stb", "booster", "desk"}));
    for (const auto& d : devices) EXPECT_EQ(d->parentNodeList().front()->key(), "HGW");
    // An extender: devices two levels down; their ancestor lists begin at the extender.
    const auto extender = request->nodeForKey(std::string("ext1"));
    const auto below = extender->connectedDevices();
    EXPECT_EQ(keysOf(below), (std::vector<std::string>{"tablet"}));
    EXPECT_EQ(below.at(0)->parentNodesString(), "ext1/wl9");
    EXPECT_EQ(below.at(0)->linkType(), KSTopologyNodeLinkTypeWLAN);
    // A node without children has none.
    EXPECT_TRUE(request->nodeForKey(std::string("phone"))->connectedDevices().empty());
}

TEST(ModelTopologyNodeTest, NamesOfTheEnumerations) {
    EXPECT_EQ(stringFromKSTopologyNodeLinkType(2), "KSTopologyNodeLinkTypeWLAN");
    EXPECT_EQ(stringFromKSTopologyNodeLinkType(7), std::nullopt);
    EXPECT_EQ(stringFromKSTopologyNodeDeviceType(3), "KSTopologyNodeDeviceTypeSkyrel");
    EXPECT_EQ(stringFromKSTopologyNodeDeviceType(5), std::nullopt);
    EXPECT_EQ(stringFromKSTopologyNodePairingState(1), "KSTopologyNodePairingStateDiscovered");
    EXPECT_EQ(stringFromKSTopologyNodePairingState(4), std::nullopt);
    EXPECT_EQ(stringFromKSTopologyNodeWLANRange(1), "KSTopologyNodeWLANRange24ghz");
    EXPECT_EQ(stringFromKSTopologyNodeWLANRange(3), std::nullopt);
    const auto text = node(R"({"Key":"k","Name":"n","Tags":"ssw","InterfaceName":"wl0"})")->description();
    EXPECT_EQ(text.rfind("<KSTopologyNode: 0x", 0), 0u) << text;
    EXPECT_NE(text.find("key = k, deviceType = KSTopologyNodeDeviceTypeMeshel, name = n"), std::string::npos) << text;
}

// --- the scales on their own ---

TEST(ModelSignalQualityMappingTest, Scales) {
    struct Case {
        std::int64_t dBm;
        std::int64_t general, test, location24, location5;
    };
    const Case cases[] = {
        {5, 1, 1, 1, 1},     {-54, 1, 1, 1, 1},   {-55, 1, 1, 2, 1},   {-57, 1, 1, 2, 1},   {-58, 1, 1, 2, 2},
        {-60, 1, 1, 2, 2},   {-61, 2, 2, 2, 2},   {-66, 2, 2, 2, 2},   {-67, 2, 2, 3, 2},   {-68, 2, 2, 3, 2},
        {-69, 2, 2, 3, 3},   {-77, 2, 2, 3, 3},   {-78, 2, 2, 4, 3},   {-79, 2, 2, 4, 3},   {-80, 3, 3, 4, 4},
        {-90, 3, 3, 4, 4},   {-91, 4, 3, 4, 4},   {-120, 4, 3, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dBm);
        EXPECT_EQ(KSSignalQualityMapping::wlanSignalQualityStrength(c.dBm), c.general);
        EXPECT_EQ(KSSignalQualityMapping::wlanTestSignalQualityStrength(c.dBm), c.test);
        EXPECT_EQ(KSSignalQualityMapping::locationFinderSignalQualityFor24ghzStrength(c.dBm), c.location24);
        EXPECT_EQ(KSSignalQualityMapping::locationFinderSignalQualityFor5ghzStrength(c.dBm), c.location5);
    }
}

}  // namespace
