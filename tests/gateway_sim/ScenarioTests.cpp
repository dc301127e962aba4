/*
 * Tests the gateway simulator's scenario loading: loading by name or path, parsing raw text,
 * resolving names to files, and where the phone's node is placed. Each test gets its scenario from
 * `gatewaysim::loadScenario`, `parseScenario` or `scenarioPath`. For tree checks, `flatten` turns
 * the `topology` JSON into `Placed` records, each with its depth and ancestor chain. `where`
 * filters those records with predicates built on the whitespace-separated `Tags` words. The
 * records point into the loaded scenario's tree, so that scenario must stay alive and unchanged
 * while they are used.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "gatewaysim/Scenario.h"
#include "platform/foundation/TaskEnvironment.h"

using nlohmann::json;

namespace {

// One node of a scenario tree with where it hangs.
struct Placed {
    // Points into the tree handed to `flatten`, so it is valid only while that JSON value lives
    // and is not modified.
    const json* node;
    // The root has depth 0 and its direct children depth 1.
    int depth;
    // `ancestors.back()` is the direct parent and the list is empty for the root; at depth 2 or
    // more, `ancestors[1]` is the depth-1 side (such as "lan") the node belongs to.
    std::vector<const json*> ancestors;  // root first

    std::string key() const { return node->value("Key", ""); }
    // Matches whole words only: with Tags "ipv4 lan", `hasToken("ipv4")` is true but
    // `hasToken("ip")` is false.
    bool hasToken(const std::string& token) const {
        std::istringstream tags(node->value("Tags", ""));
        std::string t;
        while (tags >> t) {
            if (t == token) return true;
        }
        return false;
    }
    bool active() const { return node->value("Active", false); }
    std::string interfaceName() const { return node->value("InterfaceName", ""); }
    // Returns the first address whose Status is "reachable", or an empty string when there is
    // none, so inactive devices usually give "".
    std::string reachableIPv4() const {
        for (const auto& address : node->value("IPv4Address", json::array())) {
            if (address.value("Status", "") == "reachable") return address.value("Address", "");
        }
        return {};
    }
};

// Walks depth-first in preorder, so the root comes first and every parent comes before its
// children.
std::vector<Placed> flatten(const json& root) {
    std::vector<Placed> out;
    // The lambda is held in a `std::function` so it can call itself; `ancestors` is taken by value
    // so each branch extends its own copy of the chain.
    std::function<void(const json&, int, std::vector<const json*>)> walk = [&](const json& node, int depth,
                                                                               std::vector<const json*> ancestors) {
        out.push_back({&node, depth, ancestors});
        // The node is recorded before it joins the chain, so a node never appears among its own
        // ancestors.
        ancestors.push_back(&node);
        // By reference: the places keep pointers into the tree.
        if (auto children = node.find("Children"); children != node.end() && children->is_array()) {
            for (const auto& child : *children) walk(child, depth + 1, ancestors);
        }
    };
    walk(root, 0, {});
    return out;
}

// Keeps the input order, so index 0 is the first match in tree order.
std::vector<Placed> where(const std::vector<Placed>& nodes, const std::function<bool(const Placed&)>& test) {
    std::vector<Placed> out;
    std::copy_if(nodes.begin(), nodes.end(), std::back_inserter(out), test);
    return out;
}

unsigned long ipv4Number(const std::string& text) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) != 4) return 0;
    return (static_cast<unsigned long>(a) << 24) | (b << 16) | (c << 8) | d;
}

// An extender carries the "ssw" tag but not "vidora" (the set-top box); the node keyed "HGW" is
// excluded explicitly.
bool isExtender(const Placed& p) { return p.hasToken("ssw") && !p.hasToken("vidora") && p.key() != "HGW"; }
// Gateway, extenders, the booster ("netwwan") and interface nodes; the device queries exclude
// these to keep only client devices.
bool isInfrastructure(const Placed& p) {
    return p.key() == "HGW" || isExtender(p) || p.hasToken("netwwan") || p.hasToken("interface");
}

// Each test gets its own `TaskEnvironment`, which lives for the whole test.
class SimScenarioTest : public ::testing::Test {
protected:
    platform::TaskEnvironment env;
};

TEST_F(SimScenarioTest, TypicalHomeLoadsByNameWithCredentialsAndThePhone) {
    const auto home = gatewaysim::loadScenario("typical-home");
    EXPECT_EQ(home.name, "typical-home");
    EXPECT_EQ(home.path, std::string(KS_SCENARIOS_DIR) + "/typical-home.json");
    EXPECT_EQ(home.credentials.username, "admin");
    EXPECT_FALSE(home.credentials.password.empty());
    EXPECT_EQ(home.gatewayType, 1);
    EXPECT_FALSE(home.gatewayModel.empty());
    EXPECT_FALSE(home.firmwareVersion.empty());
    EXPECT_EQ(home.phoneWifiAddress, "192.168.1.34");
    for (const char* section : {"handsets", "storageDevices", "wifi", "booster", "events"}) {
        EXPECT_TRUE(home.document.contains(section)) << section;
    }
}

TEST_F(SimScenarioTest, TypicalHomeTreeCarriesEveryKindOfNode) {
    const auto home = gatewaysim::loadScenario("typical-home");
    ASSERT_TRUE(home.topology.is_object());
    // `nodes` holds pointers into `home.topology`, so `home` must outlive it.
    const auto nodes = flatten(home.topology);

    // Every node has the members the model reads, with the gateway's JSON types.
    for (const auto& p : nodes) {
        SCOPED_TRACE(p.key());
        ASSERT_TRUE(p.node->contains("Key") && (*p.node)["Key"].is_string());
        for (const char* member : {"Name", "Tags", "PhysAddress", "InterfaceName", "Layer2Interface", "DeviceType",
                                   "LastConnection", "OperatingFrequencyBand", "DHCPv4ServerMinAddress",
                                   "DHCPv4ServerMaxAddress"}) {
            if (p.node->contains(member)) {
                EXPECT_TRUE((*p.node)[member].is_string()) << member;
            }
        }
        for (const char* member : {"SignalStrength", "Channel"}) {
            if (p.node->contains(member)) {
                EXPECT_TRUE((*p.node)[member].is_number_integer()) << member;
            }
        }
        if (p.node->contains("Active")) {
            EXPECT_TRUE((*p.node)["Active"].is_boolean());
        }
        if (p.node->contains("Children")) {
            EXPECT_TRUE((*p.node)["Children"].is_array());
        }
        for (const auto& address : p.node->value("IPv4Address", json::array())) {
            EXPECT_TRUE(address["Address"].is_string() && address["Status"].is_string());
        }
        for (const auto& address : p.node->value("IPv6Address", json::array())) {
            EXPECT_TRUE(address["Address"].is_string() && address["Scope"].is_string() && address["Status"].is_string());
        }
        if (p.node->contains("LastConnection")) {
            EXPECT_EQ(p.node->value("LastConnection", "").back(), 'Z');
        }
    }

    // The gateway with its two network sides.
    EXPECT_EQ(home.topology["Key"], "HGW");
    // Depth 1 means a direct child of the gateway.
    const auto lan = where(nodes, [](const Placed& p) { return p.key() == "lan" && p.depth == 1; });
    const auto guest = where(nodes, [](const Placed& p) { return p.key() == "guest" && p.depth == 1; });
    ASSERT_EQ(lan.size(), 1u);
    ASSERT_EQ(guest.size(), 1u);
    EXPECT_TRUE(lan[0].active() && lan[0].node->contains("Name"));
    EXPECT_EQ(lan[0].reachableIPv4(), "192.168.1.1");

    // The gateway's access points on both bands, each with a channel.
    const auto gatewayAPs = where(nodes, [](const Placed& p) {
        // `depth == 2` guarantees two ancestors, so `ancestors[1]` is valid and names the side the
        // access point hangs under. "vap" is matched as a substring, unlike `hasToken`.
        return p.depth == 2 && p.ancestors[1]->value("Key", "") == "lan" && p.hasToken("interface") &&
               p.node->value("Tags", "").find("vap") != std::string::npos && p.active();
    });
    std::set<std::string> bands;
    for (const auto& ap : gatewayAPs) {
        bands.insert(ap.node->value("OperatingFrequencyBand", ""));
        EXPECT_TRUE(ap.node->contains("Channel")) << ap.key();
    }
    EXPECT_EQ(bands, (std::set<std::string>{"2.4GHz", "5GHz"}));
    // Collects access-point keys from the whole tree, extenders included; the device loop requires
    // each Wi-Fi device's InterfaceName to be one of them.
    std::set<std::string> apKeys;
    for (const auto& p : nodes) {
        if (p.hasToken("interface") && p.node->value("Tags", "").find("vap") != std::string::npos) apKeys.insert(p.key());
    }

    // Two extenders: one synced over Wi-Fi with devices two levels below it, one paired over Ethernet.
    const auto extenders = where(nodes, isExtender);
    ASSERT_EQ(extenders.size(), 2u);
    // `rfind(prefix, 0) == 0` is a starts-with test.
    const auto overWifi = where(extenders, [](const Placed& p) { return p.interfaceName().rfind("wl", 0) == 0; });
    const auto overEthernet = where(extenders, [](const Placed& p) { return p.interfaceName().rfind("eth", 0) == 0; });
    ASSERT_EQ(overWifi.size(), 1u);
    ASSERT_EQ(overEthernet.size(), 1u);
    EXPECT_EQ(overWifi[0].node->at("SSW").value("State", ""), "Synced");
    EXPECT_EQ(overEthernet[0].node->at("SSW").value("State", ""), "Paired");
    EXPECT_TRUE(overWifi[0].node->contains("SignalStrength"));
    for (const auto& extender : extenders) {
        SCOPED_TRACE(extender.key());
        const auto& ssw = extender.node->at("SSW");
        EXPECT_TRUE(ssw["SoftwareVersion"].is_string());
        ASSERT_TRUE(ssw["LED"].is_array() && !ssw["LED"].empty());
        EXPECT_TRUE(ssw["LED"][0]["Brightness"].is_number_integer());
        const auto& children = extender.node->at("Children");
        EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](const json& child) {
            return child.value("Key", "").rfind("uuid:", 0) == 0;
        }));
    }
    const auto belowWifiExtender = where(nodes, [&](const Placed& p) {
        // `ancestors[size - 2]` is the grandparent, so this finds devices hanging under a node
        // that itself hangs directly under the Wi-Fi extender; the size check keeps the index
        // valid.
        return p.ancestors.size() >= 2 && p.ancestors[p.ancestors.size() - 2] == overWifi[0].node && p.hasToken("ipv4") &&
               p.active() && p.node->contains("Name");
    });
    EXPECT_GE(belowWifiExtender.size(), 1u);

    // A booster, a set-top box, a VPN client.
    const auto boosters = where(nodes, [](const Placed& p) { return p.hasToken("netwwan") && !p.hasToken("ssw"); });
    ASSERT_EQ(boosters.size(), 1u);
    EXPECT_TRUE(boosters[0].active());
    const auto setTopBoxes = where(nodes, [](const Placed& p) { return p.hasToken("ssw") && p.hasToken("vidora"); });
    EXPECT_EQ(setTopBoxes.size(), 1u);
    const auto vpnClients = where(nodes, [](const Placed& p) { return p.hasToken("vpnclient") && p.active(); });
    ASSERT_EQ(vpnClients.size(), 1u);
    EXPECT_TRUE(vpnClients[0].node->at("VPNClient")["Username"].is_string());
    EXPECT_TRUE(vpnClients[0].node->at("VPNClient")["PublicIPAddress"].is_string());

    // Devices: a dozen and more, on Wi-Fi with a signal and on the Ethernet ports; one inactive.
    const auto devices =
        where(nodes, [](const Placed& p) { return p.hasToken("ipv4") && !isInfrastructure(p) && !p.hasToken("vidora"); });
    EXPECT_GE(devices.size(), 12u);
    int onWifi = 0;
    int onEthernet = 0;
    for (const auto& device : devices) {
        SCOPED_TRACE(device.key());
        EXPECT_TRUE(device.node->contains("Name") && device.node->contains("PhysAddress") &&
                    device.node->contains("DeviceType"));
        const auto interface = device.interfaceName();
        if (interface.rfind("wl", 0) == 0) {
            ++onWifi;
            EXPECT_TRUE(apKeys.count(interface)) << interface;  // band and channel come from the access point
            if (device.active()) {
                // A missing SignalStrength reads as 0 and fails this check, so every active Wi-Fi
                // device needs a negative signal.
                EXPECT_LT(device.node->value("SignalStrength", 0), 0);
            }
        } else if (interface.rfind("eth", 0) == 0) {
            ++onEthernet;
        }
    }
    EXPECT_GE(onWifi, 8);
    EXPECT_GE(onEthernet, 2);
    const auto inactive = where(devices, [](const Placed& p) { return !p.active(); });
    ASSERT_EQ(inactive.size(), 1u);
    // The one inactive device must have no reachable address.
    EXPECT_EQ(inactive[0].reachableIPv4(), "");

    // A guest: its reachable address lies in the guest side's DHCP range.
    const auto low = ipv4Number(guest[0].node->value("DHCPv4ServerMinAddress", ""));
    const auto high = ipv4Number(guest[0].node->value("DHCPv4ServerMaxAddress", ""));
    ASSERT_LT(low, high);
    // An address that does not parse maps to 0, which lies below any valid `low`, so devices
    // without a reachable address never count as guests.
    const auto guests = where(devices, [&](const Placed& p) {
        const auto address = ipv4Number(p.reachableIPv4());
        return p.active() && address >= low && address <= high;
    });
    EXPECT_EQ(guests.size(), 1u);

    // The phone is a Wi-Fi device of the home side.
    const auto phones = where(devices, [&](const Placed& p) { return p.reachableIPv4() == home.phoneWifiAddress; });
    ASSERT_EQ(phones.size(), 1u);
    EXPECT_EQ(phones[0].interfaceName().rfind("wl", 0), 0u);
    // `ancestors[1]` is the depth-1 side, so the phone must sit somewhere under "lan", not under
    // "guest".
    EXPECT_EQ(phones[0].ancestors[1]->value("Key", ""), "lan");
}

TEST_F(SimScenarioTest, EmptyHomeHasOnlyTheGatewayAndThePhone) {
    const auto home = gatewaysim::loadScenario("empty-home");
    EXPECT_EQ(home.topology["Key"], "HGW");
    EXPECT_EQ(home.credentials.username, "admin");
    const auto nodes = flatten(home.topology);
    // In the empty home the only ipv4-tagged node is the phone.
    const auto devices = where(nodes, [](const Placed& p) { return p.hasToken("ipv4"); });
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].reachableIPv4(), home.phoneWifiAddress);
    EXPECT_FALSE(where(nodes, [](const Placed& p) { return p.key() == "lan"; }).empty());
}

// A scenario that puts the phone on the home Wi-Fi (the terminal host's first lines say so) lists it: an active
// Wi-Fi device of the home side at the phone's address, which the Wi-Fi test and the connection test then find.
TEST_F(SimScenarioTest, APhoneOnTheHomeWiFiIsADeviceOfTheHome) {
    // Counts scenarios that actually placed a phone; requiring at least five keeps the loop from
    // passing vacuously.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KS_SCENARIOS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        const auto home = gatewaysim::loadScenario(entry.path().string());
        SCOPED_TRACE(home.name);
        // Scenarios without a phone address, or whose phone is on "cellular", have nothing to
        // check.
        if (home.phoneWifiAddress.empty() || home.phoneNetwork == "cellular") continue;
        const auto phones = where(flatten(home.topology), [&](const Placed& p) {
            return p.hasToken("ipv4") && p.reachableIPv4() == home.phoneWifiAddress;
        });
        ASSERT_EQ(phones.size(), 1u);
        EXPECT_TRUE(phones[0].active());
        EXPECT_EQ(phones[0].interfaceName().rfind("wl", 0), 0u) << phones[0].interfaceName();
        EXPECT_EQ(phones[0].ancestors[1]->value("Key", ""), "lan");
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

// A scenario whose arrays and objects nest `depth` levels deep (the document itself is level 1).
std::string scenarioNested(int depth) {
    // Uses depth-1 opening and closing brackets, e.g. depth 3 gives `"deep": [[]]`: the object is
    // level 1, the outer array level 2 and the inner array level 3.
    return R"({"credentials": {"username": "a", "password": "b"}, "deep": )" + std::string(depth - 1, '[') +
           std::string(depth - 1, ']') + "}";
}

// A home whose tree hangs `levels` nodes one below the other.
std::string scenarioWithTreeDeep(int levels) {
    // Each level opens a node object and its Children array, so 2000 levels nest 4000 deep inside
    // the document object, well past 512.
    std::string tree;
    for (int i = 0; i < levels; ++i) tree += R"({"Key": "n", "Children": [)";
    for (int i = 0; i < levels; ++i) tree += "]}";
    return R"({"credentials": {"username": "a", "password": "b"}, "topology": )" + tree + "}";
}

TEST_F(SimScenarioTest, BadScenariosAreRefusedWithAReason) {
    // The process id in the folder name keeps concurrent runs from sharing files.
    const auto dir = std::filesystem::temp_directory_path() / ("ks-sim-scenarios-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::string text;  // written to <name>.json; empty: no file
        const char* reason;
    };
    // The columns count characters, not bytes: in the accent case, the two-byte "é" is column 15
    // and the stray x is column 18. The "not-json" text is 16 characters long, so it stops at
    // column 17, just past its end.
    const Case cases[] = {
        {"missing", "", "cannot read"},
        // Text that is no JSON: where it stops being JSON, the line and the column in characters.
        {"not-json", "{\"credentials\": ", "not JSON: line 1, column 17: "},
        {"a-trailing-comma", R"({"a": 1,})", "not JSON: line 1, column 9: "},
        {"accents-before-the-stop", "{\n  \"name\": \"Caf\xc3\xa9\" x}", "not JSON: line 2, column 18: "},
        {"a-list", "[]", "not a JSON object"},
        {"no-credentials", R"({"topology": {"Key": "HGW"}})", "credentials"},
        {"no-password", R"({"credentials": {"username": "admin"}})", "credentials"},
        {"tree-not-an-object", R"({"credentials": {"username": "a", "password": "b"}, "topology": [1]})", "topology"},
        // Deeper than the library reads answers: refused before the simulator copies it or writes it out.
        {"tree-2000-deep", scenarioWithTreeDeep(2000), "nested deeper than 512 levels"},
        {"513-levels", scenarioNested(513), "nested deeper than 512 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = (dir / (std::string(c.name) + ".json")).string();
        // With empty text no file is written, so the "missing" case fails at reading.
        if (!c.text.empty()) std::ofstream(path) << c.text;
        try {
            gatewaysim::loadScenario(path);
            // Reached only if the load did not throw.
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            // The reason only has to appear somewhere in the message.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }

    // A path works like a name.
    const auto own = (dir / "own.json").string();
    // Here `wifiAddress` is a number rather than a string.
    std::ofstream(own) << R"({"credentials": {"username": "u", "password": "p"}, "phone": {"wifiAddress": 7}})";
    const auto scenario = gatewaysim::loadScenario(own);
    EXPECT_EQ(scenario.name, "own");
    EXPECT_EQ(scenario.phoneWifiAddress, "");  // wrong type counts as absent
    // A scenario without a topology loads with a null tree rather than failing.
    EXPECT_TRUE(scenario.topology.is_null());
    EXPECT_THROW(gatewaysim::loadScenario("no-such-home"), std::runtime_error);
    EXPECT_THROW(gatewaysim::loadScenario(""), std::runtime_error);
    try {
        // A directory exists but is not a file; the exact message is checked.
        gatewaysim::loadScenario(dir.string());
        ADD_FAILURE() << "a folder loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "scenario " + dir.string() + ": a folder, not a scenario file");
    }
    // 512 levels is the deepest accepted; `scenarioNested(513)` above is refused.
    EXPECT_NO_THROW(gatewaysim::parseScenario(scenarioNested(512), "deepest"));  // the library's limit itself
    std::filesystem::remove_all(dir);
}

TEST_F(SimScenarioTest, NamesResolveToTheScenariosFolder) {
    // Per these expectations, a bare name maps into the scenarios folder, while anything with a
    // slash or a ".json" ending is used as given.
    EXPECT_EQ(gatewaysim::scenarioPath("typical-home"), std::string(KS_SCENARIOS_DIR) + "/typical-home.json");
    EXPECT_EQ(gatewaysim::scenarioPath("/tmp/home.json"), "/tmp/home.json");
    EXPECT_EQ(gatewaysim::scenarioPath("home.json"), "home.json");
    EXPECT_EQ(gatewaysim::scenarioPath("homes/typical"), "homes/typical");
}

}  // namespace

namespace {

// The simulated phone's placement: where its node ends up (parent key, interface, signal), and the places a
// scenario cannot have.
TEST_F(SimScenarioTest, PhonePlacementMovesOrMakesThePhonesNode) {
    struct Case {
        const char* name;
        json phone;
        std::string parentKey;      // the node the phone hangs below
        std::string interfaceName;
        std::optional<int> signal;  // nullopt: none
    };
    const std::string livingRoom = "3C:58:5D:10:20:01";
    const std::string office = "3C:58:5D:10:20:02";
    auto placed = [](json placement) {
        return json{{"wifiAddress", "192.168.1.34"}, {"name", "Ada's tablet"}, {"idiom", "tablet"}, {"placement", placement}};
    };
    // Without `signalStrength`, a Wi-Fi placement gets -50. With parent "HGW", plain Wi-Fi goes to
    // "wl0" and band "5GHz" to "wl1". Ethernet leaves no signal. Where the extender has no port,
    // the phone hangs directly below that extender on "eth0".
    const Case cases[] = {
        {"gateway Wi-Fi, first access point", placed({{"parent", "HGW"}, {"link", "wifi"}, {"signalStrength", -85}}),
         "wl0", "wl0", -85},
        {"gateway Wi-Fi, 5 GHz", placed({{"parent", "HGW"}, {"band", "5GHz"}}), "wl1", "wl1", -50},
        {"gateway Ethernet", placed({{"parent", "HGW"}, {"link", "ethernet"}}), "eth1", "eth1", std::nullopt},
        {"extender Wi-Fi", placed({{"parent", livingRoom}, {"link", "wifi"}, {"signalStrength", -70}}), "wl2", "wl2",
         -70},
        {"extender without a port", placed({{"parent", office}, {"link", "ethernet"}}), office, "eth0", std::nullopt},
        {"new node for an address the tree lacks",
         {{"wifiAddress", "192.168.1.99"}, {"name", "Guest phone"}, {"placement", {{"parent", "HGW"}}}}, "wl0", "wl0",
         -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document per case, so one placement cannot leak into the next.
        auto document = gatewaysim::loadScenario("typical-home").document;
        document["phone"] = c.phone;
        const auto home = gatewaysim::parseScenario(document.dump(), "placed");
        const auto address = c.phone["wifiAddress"].get<std::string>();
        const auto phones = where(flatten(home.topology), [&](const Placed& p) { return p.reachableIPv4() == address; });
        // Exactly one node may carry the address; a leftover original would make two.
        ASSERT_EQ(phones.size(), 1u) << "the node is moved, not copied";
        const auto& phone = phones[0];
        // `ancestors.back()` is the direct parent.
        EXPECT_EQ(phone.ancestors.back()->value("Key", ""), c.parentKey);
        EXPECT_EQ(phone.interfaceName(), c.interfaceName);
        EXPECT_TRUE(phone.active());
        if (c.signal) {
            EXPECT_EQ(phone.node->value("SignalStrength", 0), *c.signal);
        } else {
            EXPECT_FALSE(phone.node->contains("SignalStrength"));
        }
        EXPECT_EQ(home.phoneName, c.phone["name"].get<std::string>());
    }

    // Each of these phone sections must make `parseScenario` throw.
    const json refused[] = {
        {{"wifiAddress", "192.168.1.34"}, {"placement", {{"parent", "00:00:00:00:00:00"}}}},
        {{"wifiAddress", "192.168.1.34"}, {"placement", {{"parent", "HGW"}, {"link", "bluetooth"}}}},
        {{"wifiAddress", "192.168.1.34"}, {"placement", {{"parent", "HGW"}, {"band", "6GHz"}}}},
        {{"wifiAddress", ""}, {"placement", {{"parent", "HGW"}}}},
        {{"wifiAddress", "192.168.1.34"}, {"idiom", "watch"}},
    };
    for (const auto& phone : refused) {
        auto document = gatewaysim::loadScenario("typical-home").document;
        document["phone"] = phone;
        EXPECT_THROW(gatewaysim::parseScenario(document.dump(), "refused"), std::runtime_error) << phone.dump();
    }
}

}  // namespace
