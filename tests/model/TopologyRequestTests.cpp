/*
 * Tests the topology request against a fixture tree: the pre-order walk and its early stop, the
 * collector blocks with depth windows and active filters, the verbose "Considering" lines those
 * collectors log, the request's query methods, parsing of answers of many shapes, and the call
 * settings. Each test builds its own request, either from fixtureTopology() or from a parsed
 * answer. Walk tests start at the first element of the stored response's "status" list and pass
 * either an empty VAP list or the request's own. Logging tests install a line receiver on the
 * shared logger and clear it on exit, so later tests get no lines.
 */
#include <gtest/gtest.h>

#include "model/TopologyFixture.h"
#include "platform/foundation/URLRequest.h"
#include "requests/common/KSRequestTopology.h"
#include "support/KSLogger.h"

using namespace kestrune;
using namespace kestrune::testing;
using platform::JSON;

namespace {

// Maps each VAP interface to its key. A missing key becomes "(no key)", so the list keeps its
// length and a failed comparison still shows where the gap is.
std::vector<std::string> vapKeysOf(const KSVAPInterfaceList& list) {
    std::vector<std::string> keys;
    for (const auto& vap : list) keys.push_back(vap->key().value_or("(no key)"));
    return keys;
}

// The callback returns false at every node, so the walk never stops early and visits all 27 nodes,
// each exactly once.
TEST(ModelTopologyWalkTest, VisitsDepthFirstInPreOrderWithAncestorsAndDepth) {
    const auto request = fixtureTopology();
    std::vector<std::string> order;
    std::vector<std::string> paths;
    KSRequestTopology::walkTopology(
        KSTopologyJSONRef(request->storedResponse(), &(*request->storedResponse())["status"][0]),
        std::make_shared<const KSVAPInterfaceList>(),
        [&](const KSTopologyJSONRef& node, const KSTopologyNodeList& parents, std::int64_t depth,
            const KSVAPInterfaceListRef&) {
            order.push_back(node->value("Key", ""));
            // Depth counts the ancestors: the start node is at depth 0 with an empty parent list,
            // and each level down adds one entry.
            EXPECT_EQ(static_cast<std::int64_t>(parents.size()), depth);
            // The path is built from the ancestors only, so the visited node's own key is never
            // part of it.
            paths.push_back(KSTopologyNode::pathStringFromNodeList(parents));
            return false;
        });
    EXPECT_EQ(order, (std::vector<std::string>{"HGW",  "lan",      "wl0",  "phone",    "ext1",     "uuid:abc", "wl9",
                                               "tablet", "sleeper", "wl1", "tv",       "eth1",     "ext2",     "nas",
                                               "stb",  "ext3",     "booster", "desk", "vpn",      "nameless", "lanX",
                                               "wl7",  "fakeap",   "stranger", "guest", "wlg",     "visitor"}));
    // Index 7 is "tablet", the eighth visited node. "uuid:abc" comes before it in the walk but is
    // not on its path. That makes uuid:abc a sibling branch under ext1, and puts tablet at depth
    // 5.
    EXPECT_EQ(paths.at(7), "HGW/lan/wl0/ext1/wl9");

    // A true answer stops the whole walk and hands back the node and its ancestors.
    order.clear();
    KSTopologyJSONRef stoppedAt;
    KSTopologyNodeList stoppedParents;
    // Called with an empty parent list and depth 0, as for a fresh walk. The two out-pointers
    // receive the node that stopped the walk and that node's ancestors.
    const bool stopped = KSRequestTopology::evaluateTopologyNode(
        KSTopologyJSONRef(request->storedResponse(), &(*request->storedResponse())["status"][0]), {}, &stoppedAt,
        &stoppedParents,
        [&](const KSTopologyJSONRef& node, const KSTopologyNodeList&, std::int64_t, const KSVAPInterfaceListRef&) {
            order.push_back(node->value("Key", ""));
            return node->value("Key", "") == "ext1";
        },
        0, std::make_shared<const KSVAPInterfaceList>());
    EXPECT_TRUE(stopped);
    // The walk stops as soon as ext1 answers true: nothing after ext1 in pre-order is visited, not
    // even ext1's own children.
    EXPECT_EQ(order, (std::vector<std::string>{"HGW", "lan", "wl0", "phone", "ext1"}));
    ASSERT_TRUE(stoppedAt);
    EXPECT_EQ(stoppedAt->value("Key", ""), "ext1");
    // The stored ancestors exclude ext1 itself, matching the parent list the callback received.
    EXPECT_EQ(KSTopologyNode::pathStringFromNodeList(stoppedParents), "HGW/lan/wl0");
}

TEST(ModelTopologyWalkTest, DepthWindowsAndCollectors) {
    const auto request = fixtureTopology();
    const KSTopologyJSONRef root(request->storedResponse(), &(*request->storedResponse())["status"][0]);
    const auto vaps = request->allVAPInterfaces();
    struct Case {
        const char* name;
        // Each case builds its block around a list supplied by the loop, so results from one case
        // never leak into the next.
        std::function<KSTopologyMatchCriteriaBlock(KSTopologyNodeList*)> block;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"interfaces at depth 2 only",
         [](KSTopologyNodeList* l) { return KSRequestTopology::matchDevicesWithTag("interface", l, 2, 2, false); },
         {"wl0", "wl1", "eth1", "wl7", "wlg"}},
        {"active interfaces at depth 2 only",
         [](KSTopologyNodeList* l) { return KSRequestTopology::matchActiveDevicesWithTag("interface", l, 2, 2); },
         {"wl0", "eth1", "wl7", "wlg"}},
        {"no bounds include the start node",
         [](KSTopologyNodeList* l) { return KSRequestTopology::matchDevicesWithTag("hgw", l, -1, -1, true); },
         {"HGW"}},
        {"upper bound only",
         [](KSTopologyNodeList* l) { return KSRequestTopology::matchDevicesWithTag("interface", l, -1, 1, false); },
         {"lan", "lanX", "guest"}},
        {"nameless nodes are never collected",
         [](KSTopologyNodeList* l) { return KSRequestTopology::matchDevicesWithTag("uuid", l, -1, -1, false); },
         {}},
        {"key, active or not",
         [](KSTopologyNodeList* l) { return KSRequestTopology::matchDevicesWithKey("ext2", l, -1, -1, false); },
         {"ext2"}},
        {"key, active only",
         [](KSTopologyNodeList* l) { return KSRequestTopology::matchActiveDevicesWithKey("ext2", l, -1, -1); },
         {}},
        {"IPv4 address stops at the first hit",
         [](KSTopologyNodeList* l) {
             // The single-address collector ends the walk at its first hit. Phone comes before tv
             // in pre-order, so tv is never reached.
             return KSRequestTopology::matchActiveDevicesWithIPv4Address("192.168.1.20", l, -1, -1);
         },
         {"phone"}},
        {"IPv4 range, active or not",
         [](KSTopologyNodeList* l) {
             return KSRequestTopology::matchDevicesWithIPv4RangeStart("192.168.1.20", "192.168.1.23", l, -1, -1,
                                                                      false);
         },
         {"phone", "tablet", "sleeper", "tv"}},
        {"IPv4 range: the gateway by its lan address",
         [](KSTopologyNodeList* l) {
             return KSRequestTopology::matchDevicesWithIPv4RangeStart("192.168.1.1", "192.168.1.1", l, -1, -1,
                                                                      true);
         },
         {"HGW", "lan"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KSTopologyNodeList found;
        // Every case walks the same tree with the request's own VAP list, so the cases differ only
        // in the criteria the block applies.
        KSRequestTopology::walkTopology(root, vaps, c.block(&found));
        EXPECT_EQ(keysOf(found), c.keys);
    }

    std::int64_t count = 0;
    // This collector keeps a running count instead of a list, adding one for each matching node
    // across the whole walk.
    KSRequestTopology::walkTopology(root, vaps, KSRequestTopology::matchActiveDevices(&count));
    EXPECT_EQ(count, 10);  // active, named, tagged ipv4
    KSTopologyJSONRef hit;
    // This matcher takes no output list. The node it finds comes back through the out-pointer, and
    // a null ancestor pointer is accepted when the ancestors are not needed.
    EXPECT_TRUE(KSRequestTopology::evaluateTopologyNode(
        root, {}, &hit, nullptr, KSRequestTopology::matchActiveDeviceWithIPv4Address("192.168.144.101"), 0, vaps));
    EXPECT_EQ(hit->value("Key", ""), "visitor");
}

// With a receiver of VERBOSE lines, each collector names a node it considers once the node has passed the depth
// window and the name check, and before the active filter: an inactive node's line comes before "Node is not
// active". The tag collector shows the tags, the key collector the key, the IPv4 matchers neither.
TEST(ModelTopologyWalkTest, CollectorsNameTheNodesTheyConsiderBeforeTheActiveFilter) {
    const auto request = fixtureTopology();
    const KSTopologyJSONRef root(request->storedResponse(), &(*request->storedResponse())["status"][0]);
    const auto vaps = request->allVAPInterfaces();
    std::vector<std::string> lines;
    const auto logger = KSLogger::sharedInstance();
    // Each line must start with "VERBOSE: ". Everything up to the first ". " is cut away, so the
    // stored text is just the message.
    logger->setVerboseLineReceiver([&lines](const std::string& line) {
        EXPECT_EQ(line.rfind("VERBOSE: ", 0), 0u) << line;
        const auto text = line.find(". ");
        lines.push_back(text == std::string::npos ? line : line.substr(text + 2));
    });
    // The receiver captures the local `lines` by reference. Clearing it in a destructor means it
    // is removed even when an assertion leaves the test early, so it cannot write into a dead
    // vector later.
    struct ScopedReceiver {
        ~ScopedReceiver() { KSLogger::sharedInstance()->setVerboseLineReceiver(nullptr); }
    } scopedReceiver;

    KSTopologyNodeList found;
    const KSTopologyMatchCriteriaBlock collectors[] = {
        KSRequestTopology::matchActiveDevicesWithTag("edev", &found, 3, 3),
        KSRequestTopology::matchActiveDevicesWithKey("sleeper", &found, 3, 3),
        KSRequestTopology::matchActiveDevicesWithIPv4Address("192.168.1.99", &found, 3, 3),
        KSRequestTopology::matchActiveDeviceWithIPv4Address("192.168.1.99"),
    };
    // All four walks log into the same vector, so their lines appear one after another in
    // collector order.
    for (const auto& collector : collectors) KSRequestTopology::walkTopology(root, vaps, collector);

    // Each "Considering" line of the phone and the sleeper, with the line that follows the sleeper's.
    std::vector<std::string> considered;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Phone is active, so no line after it is checked. Only the sleeper's following line
        // carries the "Node is not active" message.
        if (lines[i].rfind("Considering Device name=Phone,", 0) == 0) considered.push_back(lines[i]);
        if (lines[i].rfind("Considering Device name=Sleeper,", 0) == 0) {
            considered.push_back(lines[i]);
            // "(end)" stands in when the sleeper's line is the last one logged, so the code never
            // reads past the end of the vector.
            considered.push_back(i + 1 < lines.size() ? lines[i + 1] : "(end)");
        }
    }
    EXPECT_EQ(considered, (std::vector<std::string>{
                              "Considering Device name=Phone, active=1, tags=edev ipv4",
                              "Considering Device name=Sleeper, active=0, tags=edev ipv4",
                              "Node is not active",
                              "Considering Device name=Phone, active=1, key=phone",
                              "Considering Device name=Sleeper, active=0, key=sleeper",
                              "Node is not active",
                              "Considering Device name=Phone, active=1",
                              "Considering Device name=Sleeper, active=0",
                              "Node is not active",
                              "Considering Device name=Phone, active=1",
                              "Considering Device name=Sleeper, active=0",
                              "Node is not active",
                          }));
    lines.clear();
    // Once the receiver is cleared, the same four walks deliver no lines at all.
    logger->setVerboseLineReceiver(nullptr);
    for (const auto& collector : collectors) KSRequestTopology::walkTopology(root, vaps, collector);
    EXPECT_TRUE(lines.empty());
}

// Only a node inside the depth window that has a name is considered: in a 2..3 window the fixture's start node,
// its interfaces at depth 1 and the nodes below depth 3 (the nameless uuid:abc among them) get no line, and
// neither does the nameless node at depth 2. Every windowed collector names the same nodes, in walk order; the
// single IPv4 matcher has no window and names every node that has a name.
TEST(ModelTopologyWalkTest, CollectorsConsiderOnlyNamedNodesInsideTheirDepthWindow) {
    const auto request = fixtureTopology();
    const KSTopologyJSONRef root(request->storedResponse(), &(*request->storedResponse())["status"][0]);
    const auto vaps = request->allVAPInterfaces();
    std::vector<std::string> lines;
    // Only "Considering Device" lines are kept, trimmed so each starts at "Considering".
    KSLogger::sharedInstance()->setVerboseLineReceiver([&lines](const std::string& line) {
        const auto text = line.find(". Considering Device ");
        if (text != std::string::npos) lines.push_back(line.substr(text + 2));
    });
    struct ScopedReceiver {
        ~ScopedReceiver() { KSLogger::sharedInstance()->setVerboseLineReceiver(nullptr); }
    } scopedReceiver;

    struct Considered {
        const char* name;
        const char* active;
        const char* tags;
        const char* key;
        const char* ipv4;
    };
    // The named nodes at depths 2 and 3, in walk order.
    const Considered window[] = {
        {"wl0", "1", "interface vap wifi", "wl0", "(null)"},
        {"Phone", "1", "edev ipv4", "phone", "192.168.1.20"},
        {"Living room", "1", "edev ipv4 ssw", "ext1", "192.168.1.40"},
        {"Sleeper", "0", "edev ipv4", "sleeper", "192.168.1.23"},
        {"wl1", "0", "interface vap", "wl1", "(null)"},
        {"TV", "1", "edev ipv4", "tv", "192.168.1.20"},
        {"eth1", "1", "interface eth", "eth1", "(null)"},
        {"Office", "0", "edev ipv4 ssw", "ext2", "(null)"},
        {"harbex-nas", "1", "edev ipv4", "nas", "(null)"},
        {"Set-top box", "1", "edev ipv4 ssw vidora", "stb", "(null)"},
        {"Attic", "0", "ssw", "ext3", "(null)"},
        {"Booster", "1", "edev ipv4 ssw vidora netwwan", "booster", "(null)"},
        {"Desk", "1", "edev ipv4", "desk", "(null)"},
        {"Alice's VPN", "1", "edev vpnclient", "vpn", "(null)"},
        {"wl7", "1", "interface myvapx", "wl7", "(null)"},
        {"fakeap", "1", "interfaces vap", "fakeap", "(null)"},
        {"Stranger", "1", "edev ipv4", "stranger", "(null)"},
        {"wlg", "1", "interface vap guest", "wlg", "(null)"},
        {"Visitor", "1", "edev ipv4", "visitor", "192.168.144.101"},
    };
    using Lines = std::vector<std::string>;
    // The tail picks the extra field each collector logs: tags, key, ipv4, or none (for the
    // single-address collector). With none, each line ends after the active flag.
    const auto expected = [&window](const std::string& tail) {
        Lines out;
        for (const auto& n : window) {
            std::string line = std::string("Considering Device name=") + n.name + ", active=" + n.active;
            if (tail == "tags") line += std::string(", tags=") + n.tags;
            if (tail == "key") line += std::string(", key=") + n.key;
            if (tail == "ipv4") line += std::string(", ipv4=") + n.ipv4;
            out.push_back(line);
        }
        return out;
    };
    // Each walk starts with an empty line list and returns a copy of what it logged, so earlier
    // walks cannot affect the comparison.
    const auto walk = [&](const KSTopologyMatchCriteriaBlock& collector) {
        lines.clear();
        KSRequestTopology::walkTopology(root, vaps, collector);
        return lines;
    };

    KSTopologyNodeList found;
    // The tag, key and address chosen here match nothing in the tree. That way no collector stops
    // early, and every named node in the 2..3 window is logged.
    EXPECT_EQ(walk(KSRequestTopology::matchActiveDevicesWithTag("nosuchtag", &found, 2, 3)), expected("tags"));
    EXPECT_EQ(walk(KSRequestTopology::matchDevicesWithKey("none", &found, 2, 3, false)), expected("key"));
    EXPECT_EQ(walk(KSRequestTopology::matchActiveDevicesWithIPv4Address("192.168.1.99", &found, 2, 3)),
              expected(""));
    // Only the range collector adds the node's IPv4 address to its line. Nodes without one log
    // "(null)".
    EXPECT_EQ(walk(KSRequestTopology::matchDevicesWithIPv4RangeStart("192.168.1.99", "192.168.1.99", &found, 2, 3,
                                                                     true)),
              expected("ipv4"));

    // Without a window: every named node, the start node and the interfaces included.
    const Lines everyNamedNode = walk(KSRequestTopology::matchActiveDeviceWithIPv4Address("192.168.1.99"));
    Lines names;
    // Each line is cut before ", active=", so only the names are compared. The active flags of
    // nodes outside the window are never checked.
    for (const auto& line : everyNamedNode) names.push_back(line.substr(0, line.find(", active=")));
    // "Box" is the name of the HGW start node. The nameless uuid:abc and "nameless" nodes have no
    // entry, because an unnamed node is never considered.
    const Lines expectedNames = {"Box", "lan", "wl0", "Phone", "Living room", "wl9", "Tablet", "Sleeper", "wl1",
                                 "TV", "eth1", "Office", "harbex-nas", "Set-top box", "Attic", "Booster", "Desk",
                                 "Alice's VPN", "lanX", "wl7", "fakeap", "Stranger", "guest", "wlg", "Visitor"};
    Lines expectedLines;
    for (const auto& name : expectedNames) expectedLines.push_back("Considering Device name=" + name);
    EXPECT_EQ(names, expectedLines);
    // None of the collectors matched anything, so the shared list is still empty after all five
    // walks.
    EXPECT_TRUE(found.empty());
}

TEST(ModelTopologyRequestTest, EveryQueryOnTheFixtureTree) {
    const auto request = fixtureTopology();
    using Keys = std::vector<std::string>;
    EXPECT_EQ(keysOf(request->meshelNodes()), Keys({"ext1"}));
    EXPECT_EQ(keysOf(request->pairedMeshelNodes()), Keys({"ext1", "ext2"}));
    EXPECT_EQ(keysOf(request->offlineMeshelNodes()), Keys({"ext2", "ext3"}));
    EXPECT_EQ(keysOf(request->allMeshelNodes()), Keys({"ext1", "ext2", "ext3"}));
    EXPECT_EQ(keysOf(request->skyrelNodes()), Keys({"booster"}));
    ASSERT_TRUE(request->harbexNode());
    EXPECT_EQ(request->harbexNode()->key(), "HGW");
    // The WLAN list includes the ext1 extender and the guest device "visitor", alongside plain
    // client devices.
    EXPECT_EQ(keysOf(request->allConnectedDevicesWLAN()), Keys({"phone", "ext1", "tablet", "tv", "stranger", "visitor"}));
    EXPECT_EQ(keysOf(request->allConnectedDevicesEthernet()), Keys({"stb", "booster", "desk"}));
    EXPECT_EQ(keysOf(request->allConnectedDevicesForLinkType(KSTopologyNodeLinkTypeUnknown)), Keys({}));
    EXPECT_EQ(keysOf(request->otherOfflineDevices()), Keys({"sleeper"}));
    EXPECT_EQ(keysOf(request->guestNodes()), Keys({"visitor"}));
    EXPECT_EQ(vapKeysOf(*request->allVAPInterfaces()), Keys({"wl0", "wl9", "wl7", "wlg"}));
    // The two calls return the same shared list pointer, not just equal contents.
    EXPECT_EQ(request->allVAPInterfaces(), request->allVAPInterfaces());  // computed once

    const auto vpn = request->vpnNodes();
    ASSERT_EQ(vpn.size(), 1u);
    EXPECT_EQ(vpn[0]->key(), "vpn");
    EXPECT_EQ(vpn[0]->username(), "alice");
    EXPECT_EQ(vpn[0]->publicIP(), "203.0.113.45");
    // After vpnNodes() has run, the cached accessor returns the same node list.
    EXPECT_EQ(request->cachedVPNNodes(), vpn);

    struct Lookup {
        const char* name;
        bool byAddress;
        std::optional<std::string> key;
        std::optional<std::string> expected;
    };
    // Lookup by key also finds inactive nodes. Lookup by address skips both inactive and nameless
    // nodes. A null or empty key or address finds nothing.
    const Lookup lookups[] = {
        {"inactive node by key", false, "ext2", "ext2"},
        {"named root by key", false, "HGW", "HGW"},
        {"nameless node by key", false, "nameless", std::nullopt},
        {"unknown key", false, "nope", std::nullopt},
        {"empty key", false, "", std::nullopt},
        {"no key", false, std::nullopt, std::nullopt},
        {"two nodes with the address: first in pre-order", true, "192.168.1.20", "phone"},
        {"inactive node's address", true, "192.168.1.23", std::nullopt},
        {"nameless node's address", true, "192.168.1.77", std::nullopt},
        {"guest address", true, "192.168.144.101", "visitor"},
        {"empty address", true, "", std::nullopt},
    };
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.name);
        const auto found = l.byAddress ? request->nodeForIPAddress(l.key) : request->nodeForKey(l.key);
        // Both sides are compared as optional keys, so a null result and an expected nullopt count
        // as equal.
        EXPECT_EQ(found ? found->key() : std::nullopt, l.expected);
    }
    // Every query makes new node objects.
    EXPECT_NE(request->nodeForKey(std::string("phone")), request->nodeForKey(std::string("phone")));
}

TEST(ModelTopologyRequestTest, AnswersOfEveryShape) {
    struct Case {
        const char* name;
        const char* answer;
        bool succeeds;
        bool hasGateway;
        std::size_t wlanDevices;
    };
    // A call succeeds only when "status" is an array. An object, boolean, number, text or null
    // fails, even with a gateway key inside. Only the first element is used as the root, and only
    // when it is an object. A root keyed "HGW" counts as the gateway even without a name.
    const Case cases[] = {
        {"no status", R"({"result":[]})", false, false, 0},
        {"empty status list", R"({"status":[]})", true, false, 0},
        {"status an object", R"({"status":{"Key":"HGW"}})", false, false, 0},
        {"status true", R"({"status":true})", false, false, 0},
        {"status false", R"({"status":false})", false, false, 0},
        {"status a number", R"({"status":0})", false, false, 0},
        {"status a text", R"({"status":"[]"})", false, false, 0},
        {"refused: status null with errors",
         R"({"status":null,"errors":[{"error":13,"description":"Permission denied","info":"topology"}]})", false,
         false, 0},
        {"first element not an object", R"({"status":["HGW",{"Key":"HGW"}]})", true, false, 0},
        {"root is not the gateway, lists still work",
         R"({"status":[{"Key":"box","Name":"b","Children":[{"Key":"d","Name":"d","Active":true,"Tags":"ipv4",
            "InterfaceName":"wl0"}]}]})",
         true, false, 1},
        {"nameless gateway root is still the gateway", R"({"status":[{"Key":"HGW"}]})", true, true, 0},
        {"children of the wrong type", R"({"status":[{"Key":"HGW","Children":{"Key":"x"}}]})", true, true, 0},
        {"child entries of the wrong type",
         R"({"status":[{"Key":"HGW","Children":[1,"x",null,[],{"Key":"d","Name":"d","Active":true,"Tags":"ipv4",
            "InterfaceName":"wl0"}]}]})",
         true, true, 1},
        {"further elements ignored",
         R"({"status":[{"Key":"HGW"},{"Key":"d","Name":"d","Active":true,"Tags":"ipv4","InterfaceName":"wl0"}]})", true,
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<KSRequestTopology>(nullptr);
        // processResponse reports success or failure. Either way, the queries below must still
        // return empty or null results where there is no data, without failing.
        EXPECT_EQ(request->processResponse(JSON::parse(c.answer)), c.succeeds);
        EXPECT_EQ(request->harbexNode() != nullptr, c.hasGateway);
        EXPECT_EQ(request->allConnectedDevicesWLAN().size(), c.wlanDevices);
        EXPECT_TRUE(request->meshelNodes().empty());
        EXPECT_TRUE(request->guestNodes().empty());
        // In every case, HGW is either missing or has no "Name", and key lookup never finds a
        // nameless node, so the result is null here.
        EXPECT_EQ(request->nodeForKey(std::string("HGW")), nullptr);
    }
    // A null response yields a null topology rather than an empty one.
    EXPECT_EQ(KSRequestTopology::getTopologyFromResponseDict(nullptr), nullptr);

    // A guest node with an empty end of its range has no guests.
    auto request = answeredTopology(JSON::parse(R"({"status":[{"Key":"HGW","Name":"h","Children":[
        {"Key":"guest","Name":"guest","DHCPv4ServerMinAddress":"10.0.0.1","DHCPv4ServerMaxAddress":"","Children":[
          {"Key":"d","Name":"d","Active":true,"Tags":"ipv4","IPv4Address":[{"Address":"10.0.0.2","Status":"reachable"}]}]}]}]})"));
    EXPECT_TRUE(request->guestNodes().empty());
}

TEST(ModelTopologyRequestTest, BuildsTheTopologyCall) {
    KSRequestTopology request(nullptr);
    // The request reports its own class name, the normal retry policy, and a 10.0 HTTP timeout by
    // default.
    EXPECT_STREQ(request.className(), "KSRequestTopology");
    EXPECT_EQ(request.retryPolicy(), KSRequestRetryPolicyNormal);
    EXPECT_DOUBLE_EQ(request.customHttpTimeout(), 10.0);
    // The second constructor argument replaces the default retry policy.
    EXPECT_EQ(KSRequestTopology(nullptr, KSRequestRetryPolicyNone).retryPolicy(), KSRequestRetryPolicyNone);
}

}  // namespace
