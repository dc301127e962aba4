#include <algorithm>

#include "DeviceListTestSupport.h"
#include "flows/device_list/KSConnectedDeviceTableViewCell.h"
#include "flows/device_list/KSDeviceListErrorViewController.h"
#include "services/KSNodeRenamer.h"
#include "support/TopologyDocument.h"
#include "ui/KSEmptyPlaceholderView.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using namespace devicelist;
using gatewaysim::Fault;

namespace {

using Lines = std::vector<std::string>;

const Lines kTypicalHomeByConnection = {
    "# Harbex", "Harbex",
    "# Telephones", "Telephone port 1", "Kitchen phone",
    "# USB and SD storage", "Holiday photos", "Camera card",
    "# Connected by cable", "Vidora TV box", "Meshel office", "Game console", "Desktop PC",
    "# Connected by Wi-Fi", "Tablet", "Printer", "Kitchen speaker", "Doorbell camera", "Thermostat", "My phone",
    "Work laptop", "E-reader", "Meshel living room", "Kitchen tablet", "Bedroom speaker", "Skyrel", "Visitor phone",
    "# Connected by VPN", "alice",
    "# Not connected", "Old laptop",
};

class DeviceListFlowTest : public DeviceListFixture {
public:
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const auto& r : sim.requestLog()) names.push_back(r.callName);
        return names;
    }
    bool called(const std::string& name) const {
        auto names = callNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(DeviceListFlowTest, WholeWalkGroupingSearchRefreshAndTeardown) {
    launch();
    EXPECT_TRUE(childIs<KSActivityViewController>());
    EXPECT_FALSE(landing()->groupingBarButtonItem()->isEnabled());
    // The first request goes out 0.5 s after the activity screen.
    env.runUntilIdle();
    EXPECT_EQ(sim.requestCount(), 0u);
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    EXPECT_TRUE(landing()->groupingBarButtonItem()->isEnabled());
    EXPECT_EQ(ui.title(), "My devices");
    EXPECT_EQ(listLines(), kTypicalHomeByConnection);

    // Search narrows by case-insensitive substring; clearing shows everything again.
    ASSERT_TRUE(ui.search("SPEAKER"));
    env.runUntilIdle();
    EXPECT_EQ(listLines(), Lines({"# Connected by Wi-Fi", "Kitchen speaker", "Bedroom speaker"}));
    ASSERT_TRUE(ui.search("nothing like this"));
    env.runUntilIdle();
    EXPECT_TRUE(listLines().empty());
    // The table's background is the empty-list placeholder, with the "no results" text.
    auto placeholder = std::dynamic_pointer_cast<KSEmptyPlaceholderView>(list()->tableView()->backgroundView());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->title(), std::optional<std::string>("No device matches your search"));
    ASSERT_TRUE(ui.cancelSearch());
    env.runUntilIdle();
    EXPECT_EQ(listLines(), kTypicalHomeByConnection);
    EXPECT_FALSE(list()->tableView()->backgroundView());

    // A rename on the gateway shows after the silent refresh, 5 s after the last build, in place.
    auto screenBefore = list();
    auto printer = list()->viewModel->deviceListOverview()->connectedDevicesViaWLAN().at(1);
    bool renamed = false;
    client->services()->nodeRenamer()->renameNodeWithKey(*printer->topologyNode()->key(), "Office printer",
                                                         [&] { renamed = true; }, nullptr);
    ASSERT_TRUE(env.runUntil([&] { return renamed; }));
    EXPECT_TRUE(list()->viewModel->isRefreshScheduled());
    env.fastForwardBy(4.9);
    EXPECT_EQ(listLines().at(15), "Printer");
    env.fastForwardBy(0.2);
    ASSERT_TRUE(env.runUntil([&] { return listLines().at(15) == "Office printer"; }));
    EXPECT_EQ(list(), screenBefore);

    // The grouping chooser: by network device.
    ASSERT_TRUE(ui.tapBarItem("Grouping"));
    env.fastForwardBy(1.0);
    EXPECT_FALSE(list()->viewModel->isRefreshScheduled());
    ASSERT_TRUE(ui.tapButton("By network device"));
    ASSERT_TRUE(ui.tapButton("Done"));
    env.fastForwardBy(1.0);
    EXPECT_TRUE(list()->viewModel->isRefreshScheduled());
    const Lines byDevice = listLines();
    ASSERT_GE(byDevice.size(), 5u);
    EXPECT_EQ(Lines(byDevice.begin(), byDevice.begin() + 5),
              Lines({"# Network devices", "Harbex", "Meshel living room", "Meshel office", "# Connected to Harbex"}));
    // The gateway's section leads with handsets, storage and VPN clients.
    EXPECT_EQ(Lines(byDevice.begin() + 5, byDevice.begin() + 10),
              Lines({"Telephone port 1", "Kitchen phone", "Holiday photos", "Camera card", "alice"}));
    EXPECT_NE(std::find(byDevice.begin(), byDevice.end(), "# Connected to Meshel living room"), byDevice.end());

    // Back ends the flow: the host gets its screen back and the completion once.
    ASSERT_TRUE(ui.tapBarItem("Back"));
    env.fastForwardBy(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_FALSE(client->rootCoordinator(KSClientFlow::DeviceList));
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);

    EXPECT_EQ(recorder->events,
              Lines({"state DeviceList", "action DeviceList/ActivateSearch", "action DeviceList/CancelSearch",
                     "action DeviceList/ChangeGrouping", "state DeviceList/ChangeGrouping",
                     "action DeviceList/ChangeGrouping/GroupByNetworkDevice", "action DeviceList/ChangeGrouping/Done"}));

    // A new launch keeps the grouping chosen before.
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    EXPECT_EQ(list()->viewModel->groupingType(), KSDeviceListViewGroupingNetworkDevice);
    EXPECT_EQ(listLines().at(0), "# Network devices");
    EXPECT_EQ(platform::UserDefaults::standard().integerForKey("com.quillon.lindhaven.deviceListGrouping"), 1);
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    EXPECT_EQ(completions, 2);
}

// A completed swipe back ends the flow the way Back does: the host's screen back, the completion once,
// nothing left asking the gateway.
TEST_F(DeviceListFlowTest, ACompletedSwipeBackEndsTheFlow) {
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
    env.fastForwardBy(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->viewControllers(), platform::NavigationController::Stack{home});
    EXPECT_EQ(home->appearanceState(), platform::AppearanceState::Appeared);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_FALSE(client->rootCoordinator(KSClientFlow::DeviceList));
    EXPECT_FALSE(nav->delegate()) << "the host's (empty) delegate is back";
    const auto ended = sim.trafficMark();
    env.fastForwardBy(30.0);
    EXPECT_EQ(sim.callsBegunSince(ended), std::vector<std::string>{}) << "nothing polls once the flow has ended";
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
}

TEST_F(DeviceListFlowTest, TheDelayedDiscoveryDoesNothingOnceTheFlowHasEnded) {
    launch();
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    EXPECT_EQ(completions, 1);
    env.fastForwardBy(10.0);
    EXPECT_EQ(sim.requestCount(), 0u);
}

TEST_F(DeviceListFlowTest, NotOnWiFiShowsItsScreenWithOpenSettings) {
    platform::SimulatedNetwork::cellularOnly({"127.0.0.1"});
    sim.injectFault(Fault::dropConnection(20).includingLogin());
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListErrorViewController>());
    auto texts = ui.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Not connected to your Wi-Fi"), texts.end());
    EXPECT_FALSE(landing()->groupingBarButtonItem()->isEnabled());
    ASSERT_TRUE(ui.tapButton("Open settings"));
    EXPECT_EQ(platform::Application::shared().openedURLs(), std::vector<std::string>({"app-settings:"}));
    EXPECT_TRUE(childIs<KSDeviceListErrorViewController>());
    EXPECT_EQ(recorder->events, Lines({"state DeviceListErrorNotConnectedToWLAN",
                                       "action DeviceListErrorNotConnectedToWLAN/OpenSystemSettings"}));
}

TEST_F(DeviceListFlowTest, NetworkErrorScreenRetriesOnceTheFaultIsGone) {
    sim.injectFault(Fault::httpStatus(500, 100).on("Devices.Device.HGW:topology"));
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListErrorViewController>());
    auto texts = ui.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Connection failed"), texts.end());
    sim.clearFaults();
    ASSERT_TRUE(ui.tapButton("Try again"));
    EXPECT_TRUE(childIs<KSActivityViewController>());
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    EXPECT_EQ(listLines(), kTypicalHomeByConnection);
    EXPECT_EQ(recorder->events, Lines({"state DeviceListErrorNoInternet", "action DeviceListErrorNoInternet/Retry",
                                       "state DeviceList"}));
}

TEST_F(DeviceListFlowTest, ARefusedTopologyCallIsAnErrorNotAnEmptyHome) {
    // HTTP 200 with {"status":null,"errors":[...]}: how the gateway refuses a call it does not allow.
    sim.injectFault(Fault::httpStatus(200, 100).withJsonBody().on("Devices.Device.HGW:topology"));
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListErrorViewController>());
    auto texts = ui.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Connection failed"), texts.end());
    EXPECT_EQ(recorder->events, Lines({"state DeviceListErrorNoInternet"}));
    sim.clearFaults();
    ASSERT_TRUE(ui.tapButton("Try again"));
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    EXPECT_EQ(listLines(), kTypicalHomeByConnection);
}

/// The host's icons: one per device type, by its name.
struct HostIcons : KSClientDelegate {
    bool respondsToIconForDeviceType() const override { return true; }
    std::shared_ptr<platform::Image> iconForDeviceType(const std::string& deviceType) override {
        return platform::Image::hostImage(deviceType);
    }
};

/// How an item row is drawn: its icon, the icon's alpha, and its signal image ("" when hidden).
struct DrawnRow {
    std::string icon;
    double alpha;
    std::string signal;
    bool operator==(const DrawnRow&) const = default;
};

void PrintTo(const DrawnRow& row, std::ostream* os) { *os << row.icon << " alpha " << row.alpha << " signal " << row.signal; }

DrawnRow drawn(const KSConnectedDeviceTableViewCell& cell) {
    auto icon = cell.deviceIconImageView();
    auto signal = cell.wirelessSignalStrengthImageView();
    return {icon && icon->image() ? icon->image()->describe() : "", icon ? icon->alpha() : -1,
            signal && !signal->isHidden() && signal->image() ? signal->image()->describe() : ""};
}

// Each kind of item row as it is drawn: the icon for its kind (the host's for ordinary devices, extenders and
// set-top boxes, the library's own for the others), dimmed only for an offline device that can be online, the
// Wi-Fi signal by its level (none by cable or offline), the orange mark instead for an extender found but not
// paired; a cell made ready for reuse keeps nothing of its row, and reused cells draw every row the same.
TEST_F(DeviceListFlowTest, ItemRowsDrawTheirIconSignalAndDimming) {
    auto icons = std::make_shared<HostIcons>();
    client->setClientDelegate(icons);
    sim.updateHome([](nlohmann::json& document) {
        // The living-room extender is found but not paired; the office extender is offline.
        if (auto* node = kestrune::testing::findTopologyNode(document["topology"], "3C:58:5D:10:20:01"))
            (*node)["SSW"]["State"] = "Discovered";
        if (auto* node = kestrune::testing::findTopologyNode(document["topology"], "3C:58:5D:10:20:02"))
            (*node)["Active"] = false;
    });
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    const std::vector<std::pair<std::string, DrawnRow>> expected = {
        {"Harbex", {"harbexOrion", 1, ""}},
        {"Telephone port 1", {"phoneNonDECT", 1, ""}},
        {"Kitchen phone", {"phoneDECT", 1, ""}},
        {"Holiday photos", {"usb", 1, ""}},
        {"Camera card", {"sdCard", 1, ""}},
        {"Vidora TV box", {"host:vidora", 1, ""}},
        {"Game console", {"host:gameconsole", 1, ""}},
        {"Work laptop", {"host:laptop", 1, "wlanStrengthLevel3"}},
        {"Tablet", {"host:ipad", 1, "wlanStrengthLevel2"}},
        {"Printer", {"host:printer", 1, "wlanStrengthLevel1"}},
        {"Kitchen speaker", {"host:speaker", 1, "wlanStrengthLevel0"}},
        {"Meshel living room", {"host:meshel", 1, "exclamationOrange"}},
        {"Skyrel", {"skyrel", 1, "wlanStrengthLevel2"}},
        {"alice", {"vpn", 1, ""}},
        {"Meshel office", {"host:meshel", 0.5, ""}},
        {"Old laptop", {"host:laptop", 0.5, ""}},
    };
    auto table = list()->tableView();
    const auto cellTitled = [&](const std::string& title) -> std::shared_ptr<KSConnectedDeviceTableViewCell> {
        for (const auto& cell : table->visibleCells()) {
            auto row = std::dynamic_pointer_cast<KSConnectedDeviceTableViewCell>(cell);
            if (row && row->deviceTitleLabel()->text() == std::optional<std::string>(title)) return row;
        }
        return nullptr;
    };
    const auto expectRows = [&](const char* pass) {
        for (const auto& [title, row] : expected) {
            auto cell = cellTitled(title);
            ASSERT_TRUE(cell) << pass << ": no row " << title << "\n" << screen();
            EXPECT_EQ(drawn(*cell), row) << pass << ": " << title;
        }
    };
    expectRows("first drawing");

    auto marked = cellTitled("Meshel living room");
    ASSERT_TRUE(marked);
    marked->prepareForReuse();
    EXPECT_EQ(marked->deviceIconImageView()->image(), nullptr);
    EXPECT_EQ(marked->deviceTitleLabel()->text(), std::nullopt);
    EXPECT_EQ(marked->deviceSubtitleLabel()->text(), std::nullopt);
    EXPECT_TRUE(marked->wirelessSignalStrengthImageView()->isHidden());
    EXPECT_TRUE(marked->deviceAccessoryImageView()->isHidden());

    table->reloadData();  // every row now in a cell that showed another
    expectRows("reused cells");
    client->setClientDelegate(nullptr);
}

TEST_F(DeviceListFlowTest, FailedSideCallsLeaveTheirSectionsOut) {
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    std::vector<std::string> side;
    for (const auto& name : callNames())
        if (name != "sah.Device.Information:createContext" && name != "Devices.Device.HGW:topology") side.push_back(name);
    ASSERT_FALSE(side.empty());
    client->cancelDeviceListFlow();
    env.runUntilIdle();
    // Every call after the topology fails: no handsets, no storage list; the application switch failed too,
    // so the storage section shows its message row.
    for (const auto& name : side) sim.injectFault(Fault::httpStatus(500, 100).on(name));
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>(120));
    const Lines lines = listLines();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "# Telephones"), lines.end());
    auto usb = std::find(lines.begin(), lines.end(), "# USB and SD storage");
    ASSERT_NE(usb, lines.end());
    EXPECT_EQ(*(usb + 1), "Storage devices could not be read.");
    EXPECT_EQ(list()->viewModel->deviceListOverview()->applicationSwitchResult(), KSDeviceListApplicationSwitchResultFailed);
}

}  // namespace
