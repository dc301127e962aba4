/*
 * Checks the topology services against the simulated gateway. An overview built from one finished
 * topology request is checked for its lists and key lookups. The tests also cover the discoverer
 * and node requester, including errors, cancellation and retries, and extender info mapped both
 * from fixture JSON and over HTTP. Renaming-info lookups and a busy home with extenders in several
 * states follow. Most tests either run a request through the fixture's run or wait on handlers
 * with the mock clock. Lists are then compared by name in list order.
 */
#include <gtest/gtest.h>

#include "gateway/GatewayTestSupport.h"
#include "model/KSTopologyOverview.h"
#include "model/TopologyFixture.h"
#include "requests/common/KSRequestTopology.h"
#include "services/KSMeshelInfoProvider.h"
#include "services/KSMeshelRenamingInfoRequester.h"
#include "services/KSTopologyDiscoverer.h"
#include "services/KSTopologyNodeRequester.h"

using namespace kestrune;
using namespace kestrune::testing;
using gatewaysim::Fault;

namespace {

// Turns a node list into names in list order; a nameless node shows as "(none)", so it still takes
// its place in an order comparison.
std::vector<std::string> namesOf(const KSTopologyNodeList& nodes) {
    std::vector<std::string> names;
    for (const auto& node : nodes) names.push_back(node->name().value_or("(none)"));
    return names;
}

using Names = std::vector<std::string>;

// --- the overview of the typical home, read over HTTP ---

class ServiceTopologyOverviewTest : public GatewayFixture {};

// One finished request feeds one overview, so every list and lookup below reads from the same
// gateway answer.
TEST_F(ServiceTopologyOverviewTest, ListsAndLookupsOfTheTypicalHome) {
    auto request = std::make_shared<KSRequestTopology>(connector);
    ASSERT_EQ(run(request), KSRequestResultSucceeded);
    // The overview is built from the request after it succeeded; it does no request of its own
    // here.
    const KSTopologyOverview overview(request);

    ASSERT_TRUE(overview.harbex());
    EXPECT_EQ(overview.harbex()->key(), "HGW");
    EXPECT_EQ(overview.harbex()->ipv4Address(), "192.168.1.1");
    EXPECT_EQ(namesOf(overview.meshels()), Names({"Meshel living room", "Meshel office"}));
    // In this home every extender is paired, so meshels and pairedMeshels agree, and none is
    // offline.
    EXPECT_EQ(namesOf(overview.pairedMeshels()), Names({"Meshel living room", "Meshel office"}));
    EXPECT_TRUE(overview.offlineMeshels().empty());
    EXPECT_EQ(namesOf(overview.skyrels()), Names({"Skyrel"}));
    // The bedroom speaker reports "eth0" but hangs below the extender's Wi-Fi access point: it is on Wi-Fi.
    EXPECT_EQ(namesOf(overview.connectedDevicesViaWLAN()),
              Names({"Tablet", "Printer", "Kitchen speaker", "Doorbell camera", "Thermostat", "My phone", "Work laptop",
                     "E-reader", "Meshel living room", "Kitchen tablet", "Bedroom speaker", "Skyrel", "Visitor phone"}));
    EXPECT_EQ(namesOf(overview.connectedDevicesViaEthernet()),
              Names({"Vidora TV box", "Meshel office", "Game console", "Desktop PC"}));
    EXPECT_EQ(namesOf(overview.otherOfflineDevices()), Names({"Old laptop"}));
    ASSERT_EQ(overview.connectedDevicesViaVPN().size(), 1u);
    EXPECT_EQ(overview.connectedDevicesViaVPN()[0]->username(), "alice");
    EXPECT_EQ(namesOf(overview.guestNetworkDevices()), Names({"Visitor phone"}));
    // networkDevices puts the gateway first, then the extenders in the same order as meshels.
    EXPECT_EQ(namesOf(overview.networkDevices()), Names({"Harbex", "Meshel living room", "Meshel office"}));
    // Only devices attached straight to the gateway: the kitchen tablet and bedroom speaker hang
    // below the living-room extender (checked below) and the visitor phone is on the guest
    // network, so none of them is listed.
    EXPECT_EQ(namesOf(overview.harbex()->connectedDevices()),
              Names({"Tablet", "Printer", "Kitchen speaker", "Doorbell camera", "Thermostat", "My phone", "Work laptop",
                     "E-reader", "Meshel living room", "Skyrel", "Vidora TV box", "Meshel office", "Game console",
                     "Desktop PC"}));
    // Index 0 is the living-room extender, matching the order of the meshels list above.
    const auto livingRoom = overview.meshels().at(0);
    EXPECT_EQ(livingRoom->pairingState(), KSTopologyNodePairingStateSynced);
    EXPECT_EQ(livingRoom->wlanRange(), KSTopologyNodeWLANRange5ghz);
    EXPECT_EQ(livingRoom->wlanChannel(), 36);
    EXPECT_EQ(livingRoom->linkQuality(), KSTopologyNodeLinkQualityGood);
    EXPECT_EQ(livingRoom->UUID(), "7d2c4e10-3b5a-4f7e-9c1d-3c585d102001");
    EXPECT_EQ(livingRoom->meshelLEDBrightness(), 60);
    EXPECT_EQ(namesOf(livingRoom->connectedDevices()), Names({"Kitchen tablet", "Bedroom speaker"}));
    EXPECT_EQ(overview.meshels().at(1)->ethernetPort(), 2);

    struct Lookup {
        const char* name;
        std::optional<std::string> key;
        std::int64_t keyType;
        std::optional<std::string> expectedName;
    };
    // Each row gives a key, its key type and the expected node name, or nullopt when nothing
    // should be found. Key type 2 matches neither named type, an extender's key is not an address,
    // the inactive laptop is found by key but not by its address, and the gateway's own address
    // resolves to a node named "lan" rather than "Harbex".
    const Lookup lookups[] = {
        {"extender by key", "3C:58:5D:10:20:02", KSTopologyNodeKeyTypeNodeKey, "Meshel office"},
        {"inactive device by key", "00:26:BB:19:82:0B", KSTopologyNodeKeyTypeNodeKey, "Old laptop"},
        {"named gateway root by key", "HGW", KSTopologyNodeKeyTypeNodeKey, "Harbex"},
        {"the phone by address", "192.168.1.34", KSTopologyNodeKeyTypeIPv4Address, "My phone"},
        {"a guest by address", "192.168.144.101", KSTopologyNodeKeyTypeIPv4Address, "Visitor phone"},
        {"the gateway's lan side by address", "192.168.1.1", KSTopologyNodeKeyTypeIPv4Address, "lan"},
        {"unreachable address of the inactive laptop", "192.168.1.23", KSTopologyNodeKeyTypeIPv4Address, std::nullopt},
        {"a key used as an address", "3C:58:5D:10:20:02", KSTopologyNodeKeyTypeIPv4Address, std::nullopt},
        {"unknown key type", "HGW", 2, std::nullopt},
        {"no key", std::nullopt, KSTopologyNodeKeyTypeNodeKey, std::nullopt},
    };
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.name);
        const auto found = overview.findTopologyNodeByKey(l.key, l.keyType);
        // Compares the found node's name, or nullopt when the lookup returns nothing.
        EXPECT_EQ(found ? found->name() : std::nullopt, l.expectedName);
    }
}

// --- discoverer and node requester ---

class ServiceTopologyDiscovererTest : public GatewayFixture {};

// The same discoverer runs three jobs: one answers an overview, one whose answer cannot be parsed
// reports the mapped error, and one cancelled while held reports nothing.
TEST_F(ServiceTopologyDiscovererTest, AnswersAnOverviewOrAnError) {
    KSTopologyDiscoverer discoverer(connector);
    std::shared_ptr<KSTopologyOverview> overview;
    std::optional<KSUILayerError> error;
    auto token = discoverer.discoverNodesWithSuccessHandler([&](const auto& o) { overview = o; },
                                                            [&](KSUILayerError e) { error = e; });
    // Waits up to 60 mock seconds for either handler; the job reports through exactly one of them.
    ASSERT_TRUE(env.runUntilAdvancing([&] { return overview || error; }, 60.0));
    ASSERT_TRUE(overview);
    EXPECT_FALSE(error);
    EXPECT_EQ(overview->pairedMeshels().size(), 2u);

    // Only the overview is cleared; error was still empty after the first job, so the next check
    // sees only what the second job sets.
    overview.reset();
    sim.injectFault(Fault::noStatus(1).on(kTopologyCall));
    discoverer.discoverNodesWithSuccessHandler([&](const auto& o) { overview = o; },
                                               [&](KSUILayerError e) { error = e; });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return overview || error; }, 60.0));
    EXPECT_FALSE(overview);
    EXPECT_EQ(error, uiLayerErrorFromRequestResult(KSRequestResultFailedParseResponse));

    // A cancelled job reports nothing, even when its answer comes.
    error.reset();
    sim.injectFault(Fault::delay(2.0).on(kTopologyCall));
    // The returned job is held only weakly, so once it is cancelled and its answer has passed,
    // expiry shows that nothing else keeps it.
    std::weak_ptr<KSCancelableOperationProtocol> weak =
        discoverer.discoverNodesWithSuccessHandler([&](const auto& o) { overview = o; },
                                                   [&](KSUILayerError e) { error = e; });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 10.0));
    ASSERT_TRUE(weak.lock());
    weak.lock()->cancel();
    env.fastForwardBy(5.0);
    env.runUntilIdle();
    EXPECT_FALSE(overview);
    EXPECT_FALSE(error);
    EXPECT_TRUE(weak.expired());
}

class ServiceTopologyNodeRequesterTest : public GatewayFixture {};

// One requester serves every case. Lookup by address returns the phone's node, whose key is its
// hardware address. An unknown key still succeeds with a null node, and key type 5 calls neither
// handler. Each success also reports 2 extenders.
TEST_F(ServiceTopologyNodeRequesterTest, FindsOneNodeAndCountsTheExtenders) {
    KSTopologyNodeRequester requester(connector);
    struct Case {
        const char* name;
        std::optional<std::string> key;
        std::int64_t keyType;
        std::optional<std::string> expectedKey;
        bool succeeds;
    };
    const Case cases[] = {
        {"the gateway", "HGW", KSTopologyNodeKeyTypeNodeKey, "HGW", true},
        {"an extender by key", "3C:58:5D:10:20:01", KSTopologyNodeKeyTypeNodeKey, "3C:58:5D:10:20:01", true},
        {"the phone by address", "192.168.1.34", KSTopologyNodeKeyTypeIPv4Address, "A4:50:46:11:22:34", true},
        {"unknown key: none, still a success", "00:00:00:00:00:00", KSTopologyNodeKeyTypeNodeKey, std::nullopt, true},
        {"another key type: no handler", "HGW", 5, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool succeeded = false;
        bool failed = false;
        std::shared_ptr<KSTopologyNode> node;
        std::uint64_t count = 0;
        requester.requestNodeWithKey(
            c.key, c.keyType,
            [&](const std::shared_ptr<KSTopologyNode>& n, std::uint64_t meshels) {
                succeeded = true;
                node = n;
                count = meshels;
            },
            [&](KSUILayerError) { failed = true; });
        // The wait's result is not asserted because the key-type-5 case never answers;
        // runUntilIdle then drains whatever remains before the checks.
        env.runUntilAdvancing([&] { return succeeded || failed; }, 30.0);
        env.runUntilIdle();
        EXPECT_EQ(succeeded, c.succeeds);
        EXPECT_FALSE(failed);
        EXPECT_EQ(node ? node->key() : std::nullopt, c.expectedKey);
        if (c.succeeds) {
            EXPECT_EQ(count, 2u);
        }
    }
}

// Three HTTP 500 answers cover every attempt. Without retries the error comes after one call; with
// retries it comes after three, one per injected failure.
TEST_F(ServiceTopologyNodeRequesterTest, WithoutRetriesOneAttempt) {
    KSTopologyNodeRequester requester(connector);
    for (bool allowRetries : {false, true}) {
        SCOPED_TRACE(allowRetries);
        // The log is cleared per round, so the call count covers only this round's attempts.
        sim.clearRequestLog();
        sim.injectFault(Fault::httpStatus(500, 3).on(kTopologyCall));
        std::optional<KSUILayerError> error;
        requester.requestNodeWithKey("HGW", KSTopologyNodeKeyTypeNodeKey, allowRetries,
                                     [&](const auto&, std::uint64_t) { ADD_FAILURE() << "success"; },
                                     [&](KSUILayerError e) { error = e; });
        ASSERT_TRUE(env.runUntilAdvancing([&] { return error.has_value(); }, 60.0));
        EXPECT_EQ(calls(kTopologyCall).size(), allowRetries ? 3u : 1u);
    }
}

// --- extender information and renaming lookup ---

TEST(ServiceMeshelInfoProviderTest, MapsPairedExtendersToNameAndLinkQuality) {
    // The fixture's paired extenders: ext1 online on weak Wi-Fi (general quality 3), ext2 offline on cable.
    const auto request = fixtureTopology();
    // Both fixture extenders map to poor: the first through its weak Wi-Fi signal, the second
    // because it is offline.
    const auto info = KSMeshelInfoProvider::mapTopologyNodesToMeshelInfo(request->pairedMeshelNodes());
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0].name(), "Living room");
    EXPECT_EQ(info[0].linkQuality(), KSMeshelInfoLinkQualityPoor);
    EXPECT_EQ(info[1].name(), "Office");
    EXPECT_EQ(info[1].linkQuality(), KSMeshelInfoLinkQualityPoor);  // every offline extender is poor

    struct Case {
        const char* name;
        const char* json;
        std::string expectedName;
        std::uint64_t expectedQuality;
    };
    // Single-node cases: an online extender is good on cable, on a -70 signal, or when its link is
    // not known. A missing name becomes "Meshel", and being offline makes it poor even on cable.
    const Case cases[] = {
        {"online on cable", R"({"Key":"a","Name":"A","Active":true,"Tags":"ssw","InterfaceName":"eth1"})", "A",
         KSMeshelInfoLinkQualityGood},
        {"online on good Wi-Fi", R"({"Key":"a","Name":"A","Active":true,"Tags":"ssw","InterfaceName":"wl0",
           "SignalStrength":-70})",
         "A", KSMeshelInfoLinkQualityGood},
        {"online, link not known", R"({"Key":"a","Name":"A","Active":true,"Tags":"ssw"})", "A",
         KSMeshelInfoLinkQualityGood},
        {"without name", R"({"Key":"a","Active":true,"Tags":"ssw","InterfaceName":"eth1"})", "Meshel",
         KSMeshelInfoLinkQualityGood},
        {"offline on cable", R"({"Key":"a","Name":"A","Active":false,"Tags":"ssw","InterfaceName":"eth1"})", "A",
         KSMeshelInfoLinkQualityPoor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds one node from the row's JSON dictionary and maps a one-element list, so the
        // result must also have exactly one entry.
        const auto mapped = KSMeshelInfoProvider::mapTopologyNodesToMeshelInfo(
            {KSTopologyNode::withDictionary(platform::JSON::parse(c.json))});
        ASSERT_EQ(mapped.size(), 1u);
        EXPECT_EQ(mapped[0].name(), c.expectedName);
        EXPECT_EQ(mapped[0].linkQuality(), c.expectedQuality);
    }
}

class ServiceMeshelInfoOverHTTPTest : public GatewayFixture {};

// Over HTTP the provider names the extenders as the gateway reports them. When three dropped
// connections make the read fail, it answers an empty list, since its completion has no error
// path.
TEST_F(ServiceMeshelInfoOverHTTPTest, ExtenderListOrEmptyWhenTheGatewayCannotBeRead) {
    auto provider = std::make_shared<KSMeshelInfoProvider>(std::make_shared<KSTopologyDiscoverer>(connector));
    std::optional<std::vector<KSMeshelInfo>> answer;
    provider->requestInfoWithCompletionHandler([&](const std::vector<KSMeshelInfo>& list) { answer = list; });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return answer.has_value(); }, 60.0));
    ASSERT_EQ(answer->size(), 2u);
    EXPECT_EQ((*answer)[0].name(), "Meshel living room");
    EXPECT_EQ((*answer)[0].linkQuality(), KSMeshelInfoLinkQualityGood);
    EXPECT_EQ((*answer)[1].name(), "Meshel office");
    EXPECT_EQ((*answer)[1].linkQuality(), KSMeshelInfoLinkQualityGood);

    answer.reset();
    sim.injectFault(Fault::dropConnection(3).on(kTopologyCall));
    provider->requestInfoWithCompletionHandler([&](const std::vector<KSMeshelInfo>& list) { answer = list; });
    ASSERT_TRUE(env.runUntilAdvancing([&] { return answer.has_value(); }, 60.0));
    EXPECT_TRUE(answer->empty());
}

TEST_F(ServiceMeshelInfoOverHTTPTest, RenamingInfoOfAPairedExtender) {
    // The renaming requester looks nodes up through a node requester on the fixture's connector.
    KSMeshelRenamingInfoRequester requester(std::make_shared<KSTopologyNodeRequester>(connector));
    struct Case {
        const char* name;
        std::optional<std::string> key;
        std::optional<Fault> fault;
        std::optional<std::string> expectedName;
    };
    // Every case must answer: a paired extender gives info carrying the key asked for. An unknown
    // key, a node found by its uuid key that has no name, and a failed read all give null info.
    const Case cases[] = {
        {"paired extender", "3C:58:5D:10:20:01", std::nullopt, "Meshel living room"},
        {"unknown key", "00:00:00:00:00:00", std::nullopt, std::nullopt},
        {"nameless node", "uuid:7d2c4e10-3b5a-4f7e-9c1d-3c585d102001", std::nullopt, std::nullopt},
        {"gateway cannot be read", "3C:58:5D:10:20:01", Fault::noStatus(1).on(kTopologyCall), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fault is injected only for its own case, so earlier cases read the gateway normally.
        if (c.fault) sim.injectFault(*c.fault);
        bool answered = false;
        std::shared_ptr<KSMeshelRenamingInfo> info;
        requester.requestNameForMeshelWithNodeKey(c.key, [&](const std::shared_ptr<KSMeshelRenamingInfo>& i) {
            answered = true;
            info = i;
        });
        ASSERT_TRUE(env.runUntilAdvancing([&] { return answered; }, 60.0));
        EXPECT_EQ(info ? std::optional<std::string>(info->currentName()) : std::nullopt, c.expectedName);
        if (info) {
            // The info's node key is exactly the key passed in, which only the paired-extender
            // case reaches.
            EXPECT_EQ(info->nodeKey(), *c.key);
        }
    }
    // withTopologyNode gives null for a null node and for a node that has a name but no key.
    EXPECT_EQ(KSMeshelRenamingInfo::withTopologyNode(nullptr), nullptr);
    EXPECT_EQ(KSMeshelRenamingInfo::withTopologyNode(
                  KSTopologyNode::withDictionary(platform::JSON::parse(R"({"Name":"x"})"))),
              nullptr);
}

// --- a home with extenders in every state ---

class ServiceBusyHomeTest : public GatewayFixture {
protected:
    // The busy-home scenario starts before the base SetUp, so the fixture's own setup already
    // talks to that home.
    void SetUp() override {
        sim.start("busy-home");
        GatewayFixture::SetUp();
    }
};

TEST_F(ServiceBusyHomeTest, ExtendersPairedSyncedDiscoveredAndOffline) {
    auto request = std::make_shared<KSRequestTopology>(connector);
    ASSERT_EQ(run(request), KSRequestResultSucceeded);
    const KSTopologyOverview overview(request);
    EXPECT_EQ(namesOf(overview.meshels()), Names({"Meshel living room", "Meshel office"}));
    // meshels lists only two extenders, while pairedMeshels adds the offline garage one; the attic
    // extender is offline and appears among the offline ones but not among the paired.
    EXPECT_EQ(namesOf(overview.pairedMeshels()), Names({"Meshel living room", "Meshel office", "Meshel garage"}));
    EXPECT_EQ(namesOf(overview.offlineMeshels()), Names({"Meshel attic", "Meshel garage"}));
    EXPECT_EQ(namesOf(overview.networkDevices()),
              Names({"Harbex", "Meshel living room", "Meshel office", "Meshel attic", "Meshel garage"}));
    EXPECT_EQ(namesOf(overview.otherOfflineDevices()), Names({"Old laptop", "Garage sensor"}));
    // The request itself knows all four extenders, matching the four after the gateway in
    // networkDevices.
    EXPECT_EQ(request->allMeshelNodes().size(), 4u);
    // None of the three device lists holds the nas or any nameless node, though the nas can still
    // be found by address below.
    for (const auto& list : {overview.connectedDevicesViaEthernet(), overview.connectedDevicesViaWLAN(),
                             overview.harbex()->connectedDevices()}) {
        for (const auto& node : list) {
            EXPECT_NE(node->name(), "harbex-nas");
            EXPECT_TRUE(node->name().has_value());  // nameless nodes are never collected
        }
    }
    EXPECT_EQ(overview.findTopologyNodeByKey(std::string("02:00:00:00:00:99"), KSTopologyNodeKeyTypeNodeKey), nullptr);
    EXPECT_EQ(overview.findTopologyNodeByKey(std::string("192.168.1.2"), KSTopologyNodeKeyTypeIPv4Address)->name(),
              "harbex-nas");

    // The third paired extender, the offline garage one, maps to poor.
    const auto info = KSMeshelInfoProvider::mapTopologyNodesToMeshelInfo(overview.pairedMeshels());
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[2].name(), "Meshel garage");
    EXPECT_EQ(info[2].linkQuality(), KSMeshelInfoLinkQualityPoor);
}

}  // namespace
