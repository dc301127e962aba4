// The chain of rows from the gateway down to the phone, and the control row's Repeat, through the UI driver on
// the mock clock.
#include "wifi_test/WifiTestSupport.h"

#include "flows/wifi_test/KSTopologyViewModel.h"
#include "flows/wifi_test/KSWLANTestState.h"
#include "flows/wifi_test/KSWLANTestTopologyNodeCellConfigurator.h"
#include "model/KSTopologyNode.h"

using namespace kestrune;

namespace {

std::string imageName(const std::shared_ptr<platform::Image>& image) { return image ? image->name() : "-"; }

class WifiTestChainTest : public wifitest::WifiTestFixture {};

// A weak phone behind the Wi-Fi extender: three rows with their texts, icons, link lines, bars and marks.
TEST_F(WifiTestChainTest, ChainThroughAnExtenderShowsEachRowsLook) {
    start(wifitest::home(wifitest::homeDocument(wifitest::phoneOn(wifitest::kLivingRoom, "wifi", -84))));
    launchAndWait();
    ASSERT_EQ(state(), KSWLANTestStateConnectionWeak);

    struct Row {
        std::string name, type, icon, parentLine, childLine, bars;  // bars "-": hidden
        bool weak;
        std::uint64_t separators;
        bool selectable;
    };
    const std::vector<Row> expected{
        {"Harbex", "Harbex Zenith", "harbexOrion", "-", "wlanConnectionBottomLine", "-", false,
         KSSeparatorsVisibilityTop, false},
        {"Meshel living room", "Meshel", "meshel", "wlanConnectionTopLine", "wlanConnectionBottomLine",
         "wlanStrengthLevel3", false, KSSeparatorsVisibilityNone, false},
        {"My phone", "Your smartphone", "smartphone", "wlanConnectionTopLine", "-", "wlanStrengthLevel1", true,
         KSSeparatorsVisibilityBottom, true},
    };
    const auto cells = chainCells();
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& cell = cells[i];
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->name(), expected[i].name);
        EXPECT_EQ(cell->type(), expected[i].type);
        EXPECT_EQ(imageName(cell->nodeTypeImage()), expected[i].icon);
        EXPECT_EQ(imageName(cell->parentLinkTypeImage()), expected[i].parentLine);
        EXPECT_EQ(imageName(cell->childLinkTypeImage()), expected[i].childLine);
        EXPECT_EQ(cell->hideSignalStrengthPlaceholder() ? "-" : imageName(cell->signalStrengthImage()), expected[i].bars);
        EXPECT_EQ(cell->hasWeakSignal(), expected[i].weak);
        EXPECT_EQ(cell->exclamationImageView()->isHidden(), !expected[i].weak);
        EXPECT_EQ(cell->separatorsVisibility(), expected[i].separators);
        EXPECT_EQ(cell->selectionStyle() == platform::TableViewCellSelectionStyle::Default, expected[i].selectable);
    }
    // The chain's header, and the rows as the driver reads them.
    const auto text = screenText();
    EXPECT_NE(text.find("Your connection"), std::string::npos) << text;
    EXPECT_NE(text.find("Meshel living room | Meshel"), std::string::npos) << text;
    // Only the weak row takes a tap.
    EXPECT_FALSE(ui.tapRow(1, 0));
    EXPECT_FALSE(ui.tapRow(1, 1));
    EXPECT_FALSE(ui.tapRow(0, 0));
    EXPECT_TRUE(recorder->events.back() == "state WLANTest/ConnectionWeak");
}

// Rows of nodes whose look the typical home does not show: a Wi-Fi phone without a signal value and a phone
// with an unknown link, a tablet, the placeholder, and the chain of an empty list.
TEST_F(WifiTestChainTest, RowRulesForUnusualNodes) {
    auto gateway = KSTopologyNode::withDictionary({{"Key", "HGW"}, {"Tags", "hgw"}});
    auto noSignal = KSTopologyNode::withDictionary(
        {{"Key", "A"}, {"Name", "Phone"}, {"InterfaceName", "wl0"}, {"Active", true}}, {gateway});
    auto unknownLink = KSTopologyNode::withDictionary({{"Key", "B"}, {"Name", "Odd"}, {"Active", true}}, {gateway});

    KSTopologyViewModel chain(std::nullopt);
    chain.updateModelWithNodes({gateway, noSignal});
    ASSERT_EQ(chain.nodeViewModelsCount(), 2);
    auto top = chain.nodeViewModelForIndex(0);
    auto phone = chain.nodeViewModelForIndex(1);
    EXPECT_EQ(top->typeDescription, "") << "the gateway row takes the gateway name even when there is none";
    EXPECT_FALSE(top->isPoorConnection);
    EXPECT_EQ(phone->wirelessSignalStrengthImageName, "wlanStrengthLevel3") << "no signal value: full bars";
    EXPECT_FALSE(phone->isPoorConnection);
    EXPECT_EQ(chain.nodeViewModelForIndex(2), nullptr);

    chain.updateModelWithNodes({gateway, unknownLink});
    EXPECT_EQ(chain.nodeViewModelForIndex(0)->connectionToChildImageName, std::nullopt);
    EXPECT_EQ(chain.nodeViewModelForIndex(1)->connectionToParentImageName, std::nullopt);
    EXPECT_FALSE(chain.nodeViewModelForIndex(1)->isWirelessConnection);

    platform::Device::current().setName("Ada's tablet");
    platform::Device::current().setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    chain.updateModelWithNodes({});
    ASSERT_EQ(chain.nodeViewModelsCount(), 1);
    auto placeholder = chain.nodeViewModelForIndex(0);
    EXPECT_EQ(placeholder->name, "Ada's tablet");
    EXPECT_EQ(placeholder->typeDescription, "Your tablet");
    EXPECT_EQ(placeholder->iconName, "tablet");
    EXPECT_EQ(placeholder->position, KSTopologyNodePositionNotConnectedDevice);
    EXPECT_EQ(placeholder->wirelessSignalStrengthImageName, "wlanStrengthLevel0");
    EXPECT_TRUE(placeholder->isPoorConnection);
    EXPECT_TRUE(placeholder->isUsersDevice);
    EXPECT_EQ(placeholder->topologyNode, nullptr);
    EXPECT_EQ(KSWLANTestTopologyNodeCellConfigurator::mapSeparatorsVisibilityToNodePosition(placeholder->position),
              KSSeparatorsVisibilityTopAndBottom);
    platform::Device::current().setUserInterfaceIdiom(platform::UserInterfaceIdiom::Unspecified);
    EXPECT_EQ(KSTopologyNodeViewModel::deviceTypeStringOfUsersDevice(), std::nullopt);
    EXPECT_EQ(KSTopologyNodeViewModel::deviceIconNameOfUsersDevice(), "smartphone");
}

// Repeat can be pressed only once a test has ended; it reports its action in the state before it and runs
// the test again, which passes through Testing even when it ends as before.
TEST_F(WifiTestChainTest, RepeatOnlyOnceATestHasEnded) {
    start(wifitest::home(wifitest::homeDocument(wifitest::phoneOn("HGW", "wifi", -70))));
    launch();
    EXPECT_FALSE(tapRepeat()) << "no second test while one runs";
    env.fastForwardBy(3.0);
    ASSERT_EQ(state(), KSWLANTestStateConnectionGood);
    EXPECT_EQ(topologyCalls(), 1u);

    recorder->events.clear();
    ASSERT_TRUE(tapRepeat());
    env.runUntilIdle();
    EXPECT_EQ(state(), KSWLANTestStateTesting);
    EXPECT_TRUE(chainNames().empty());
    EXPECT_FALSE(tapRepeat());
    env.fastForwardBy(3.0);
    EXPECT_EQ(state(), KSWLANTestStateConnectionGood);
    EXPECT_EQ(chainNames(), (std::vector<std::string>{"Harbex", "My phone"}));
    EXPECT_EQ(topologyCalls(), 2u);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"action WLANTest/ConnectionGood/RepeatTest",
                                                         "state WLANTest/Testing", "state WLANTest/ConnectionGood"}));
}

// A repeat whose lookup fails shows no connection but keeps the earlier node and extender count.
TEST_F(WifiTestChainTest, FailedRepeatKeepsTheEarlierNode) {
    start(wifitest::home(wifitest::homeDocument(wifitest::phoneOn("HGW", "wifi", -52))));
    launchAndWait();
    ASSERT_EQ(state(), KSWLANTestStateConnectionExcellent);
    auto node = model()->topologyNode;
    ASSERT_TRUE(node);
    EXPECT_EQ(model()->numberOfMeshels, 2);
    sim.injectFault(gatewaysim::Fault::dropConnection().on("Devices.Device.HGW:topology"));
    ASSERT_TRUE(tapRepeat());
    env.runUntilIdle();
    env.fastForwardBy(3.0);
    EXPECT_EQ(state(), KSWLANTestStateNoConnection);
    EXPECT_EQ(model()->topologyNode, node);
    EXPECT_EQ(model()->numberOfMeshels, 2);
    EXPECT_EQ(chainNames(), (std::vector<std::string>{"My phone"}));
    EXPECT_TRUE(controlCell()->learnMoreButton()->isHidden());
}

}  // namespace
