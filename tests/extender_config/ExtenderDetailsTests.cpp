// The details of a paired extender opened from the extender setup landing, through the UI driver on the mock
// clock: sections, the offline switch, renaming, unpairing, the result reaching the landing, and every way out.
#include "extender_config/ExtenderDetailsSupport.h"

#include <map>

#include "flows/extender_config/details/KSMZTopologyNodeDetailsCells.h"
#include "flows/rename/KSRenameViewController.h"

using namespace kestrune;
using extenderdetails::kLivingRoom;
using extenderdetails::kOffice;

namespace {

class ExtenderDetailsTest : public extenderdetails::ExtenderDetailsFixture {};

TEST_F(ExtenderDetailsTest, OnlineExtenderShowsItsSections) {
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    EXPECT_EQ(ui.title(), "Meshel");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "# Configuration",
                           "Name | Meshel living room",
                           "Light brightness",
                           "# Information",
                           "IP address | 192.168.1.40",
                           "IPv6 address | -",
                           "MAC address | 3C:58:5D:10:20:01",
                           "Connected to | Harbex",
                           "Wi-Fi | 5 GHz",
                           "# Connection",
                           "Harbex | Harbex Zenith",
                           "Meshel living room | Meshel",
                           "# Connected by cable",
                           "No devices",
                           "# Connected by Wi-Fi",
                           "Kitchen tablet | IP 192.168.1.28\nMAC 2C:BE:08:7A:10:04",
                           "Bedroom speaker | IP 192.168.1.29\nMAC F4:F5:D8:33:20:05",
                       }))
        << screen();
    EXPECT_EQ(brightnessRow()->brightness(), 60.0f);
    EXPECT_TRUE(ui.find("Remove this Meshel"));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"action MeshelDeviceList/DeviceInformation",
                                                         "state MeshelDeviceList/DeviceInformation"}));
    // The first topology check comes one period after the details appeared, then every 5 s.
    env.fastForwardBy(3.9);
    EXPECT_EQ(topologyCalls(), 0u);
    env.fastForwardBy(0.2);
    EXPECT_EQ(topologyCalls(), 1u);
    env.fastForwardBy(5.0);
    EXPECT_EQ(topologyCalls(), 2u);
    // Only the name row can be selected here (no weak link in the chain).
    EXPECT_FALSE(ui.tapRowWithText("Harbex"));
    EXPECT_FALSE(ui.tapRowWithText("IP address"));
}

// The extender's IPv6 address breaks after every colon (a zero-width space there; the value takes as many lines as
// it needs), and every row has its separators: the first row of a list above and below, the others below only,
// inset but for the last row of its list.
TEST_F(ExtenderDetailsTest, IPv6AddressWrapsAndEveryRowHasItsSeparators) {
    changeNode(kLivingRoom, [](nlohmann::json& node) {
        node["IPv6Address"] = nlohmann::json::parse(R"([
            {"Address": "fe80::3e58:5dff:fe10:2001", "Scope": "link", "Status": "reachable"},
            {"Address": "2001:db8:4f2a:100::40", "Scope": "global", "Status": "reachable"}])");
        // A third Wi-Fi device, between the two the extender has: a row in the middle of its list.
        for (auto& child : node["Children"])
            if (child.value("Key", std::string()) == "wl2")
                child["Children"].push_back(nlohmann::json::parse(R"({
                    "Key": "2C:BE:08:7A:10:09", "Name": "Hall lamp", "Active": true,
                    "Tags": "lan edev mac physical ipv4 dhcp", "PhysAddress": "2C:BE:08:7A:10:09",
                    "IPv4Address": [{"Address": "192.168.1.30", "Status": "reachable"}],
                    "InterfaceName": "wl2", "Layer2Interface": "wl2", "SignalStrength": -60})"));
    });
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    struct Row {
        std::uint64_t visibility, inset;
        bool operator==(const Row&) const = default;
    };
    std::map<std::string, Row> drawn;
    std::shared_ptr<KSMZDeviceInformationTableViewCell> ipv6, ipv4;
    auto tableView = table()->tableView();
    for (const auto& cell : tableView->visibleCells()) {
        auto separated = std::dynamic_pointer_cast<KSTableViewCellWithSeparators>(cell);
        if (!separated) continue;
        std::optional<std::string> title;
        if (auto name = std::dynamic_pointer_cast<KSMZTopologyNodeNameTableViewCell>(cell)) title = name->keyTitle();
        if (auto info = std::dynamic_pointer_cast<KSMZDeviceInformationTableViewCell>(cell)) {
            title = info->keyLabel()->text();
            if (title == std::optional<std::string>("IPv6 address")) ipv6 = info;
            if (title == std::optional<std::string>("IP address")) ipv4 = info;
        }
        if (auto none = std::dynamic_pointer_cast<KSMZNoConnectedDevicesTableViewCell>(cell)) title = none->title();
        if (auto device = std::dynamic_pointer_cast<KSMZTopologyNodeDetailsTableViewCell>(cell)) title = device->name();
        if (title) drawn[*title] = Row{separated->separatorsVisibility(), separated->separatorsLeftInset()};
    }
    const std::map<std::string, Row> expected = {
        {"Name", {KSSeparatorsVisibilityTopAndBottom, KSSeparatorsLeftInsetBottom}},
        {"IP address", {KSSeparatorsVisibilityTopAndBottom, KSSeparatorsLeftInsetBottom}},
        {"IPv6 address", {KSSeparatorsVisibilityBottom, KSSeparatorsLeftInsetBottom}},
        {"MAC address", {KSSeparatorsVisibilityBottom, KSSeparatorsLeftInsetBottom}},
        {"Connected to", {KSSeparatorsVisibilityBottom, KSSeparatorsLeftInsetBottom}},
        {"Wi-Fi", {KSSeparatorsVisibilityBottom, KSSeparatorsLeftInsetNone}},
        {"No devices", {KSSeparatorsVisibilityTopAndBottom, KSSeparatorsLeftInsetNone}},
        {"Kitchen tablet", {KSSeparatorsVisibilityTopAndBottom, KSSeparatorsLeftInsetBottom}},
        {"Hall lamp", {KSSeparatorsVisibilityBottom, KSSeparatorsLeftInsetBottom}},
        {"Bedroom speaker", {KSSeparatorsVisibilityBottom, KSSeparatorsLeftInsetNone}},
    };
    for (const auto& [title, row] : expected) {
        ASSERT_TRUE(drawn.count(title)) << "no row " << title << "\n" << screen();
        EXPECT_EQ(drawn[title].visibility, row.visibility) << title;
        EXPECT_EQ(drawn[title].inset, row.inset) << title;
    }
    ASSERT_TRUE(ipv6 && ipv4);
    EXPECT_EQ(ipv6->valueLabel()->text(),
              std::optional<std::string>("2001:\u200Bdb8:\u200B4f2a:\u200B100:\u200B:\u200B40"));
    EXPECT_EQ(ipv6->valueLabel()->numberOfLines(), 0) << "as many lines as it needs";
    EXPECT_EQ(ipv4->valueLabel()->numberOfLines(), 1);
}

TEST_F(ExtenderDetailsTest, GoingOfflineShowsTheOfflineScreenAndBack) {
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    auto firstTable = table();
    setNodeActive(kLivingRoom, false);
    env.fastForwardBy(5.0);
    ASSERT_TRUE(showsOffline()) << screen();
    EXPECT_TRUE(hasText("This Meshel is offline"));
    EXPECT_TRUE(ui.find("Remove this Meshel"));
    EXPECT_TRUE(saw("state MeshelDeviceList/OfflineDeviceInformation"));
    setNodeActive(kLivingRoom, true);
    env.fastForwardBy(5.0);
    ASSERT_TRUE(table());
    EXPECT_NE(table(), firstTable) << "a new details screen for the new online content";
}

TEST_F(ExtenderDetailsTest, RenameShowsAtOnceAndReachesTheLanding) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui.tapRowWithText("Name")) << screen();
    env.fastForwardBy(1.0);
    ASSERT_TRUE(ui.clearText(KSRenameViewController::kNameFieldId)) << screen();
    ASSERT_TRUE(ui.typeText("Attic", KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.tapBarItem("Done"));
    ASSERT_TRUE(env.runUntilAdvancing([&] { return table() && ui.visibleScreen() == details()->containerViewController; }, 30));
    env.fastForwardBy(1.0);
    EXPECT_NE(std::find(lines().begin(), lines().end(), "Name | Attic"), lines().end()) << screen();
    EXPECT_NE(std::find(lines().begin(), lines().end(), "Attic | Meshel"), lines().end()) << screen();
    EXPECT_EQ(details()->updatedNodeNameOrNil, std::optional<std::string>("Attic"));
    EXPECT_TRUE(saw("action MeshelDeviceList/DeviceInformation/ChangeName"));

    // The gateway already has the new name, so the landing's next topology read is held: the row must show the
    // name the details handed back before any read answered.
    sim.injectFault(gatewaysim::Fault::delay(30.0, 100).on("Devices.Device.HGW:topology"));
    const auto callsBefore = topologyCalls();
    ASSERT_TRUE(ui.tapBarItem("Back"));
    ASSERT_TRUE(env.runUntilAdvancing([&] { return !details() && sim.heldRequestCount() == 1; }, 5.0)) << screen();
    EXPECT_EQ(topologyCalls(), callsBefore + 1) << "the landing's read, still unanswered";
    EXPECT_EQ(rows(), (extender::Lines{"Meshel living room | Connected to Harbex | wlanStrengthLevel3",
                                       "Attic | Connected to Harbex | ethernetBackhaul"}));
    // Once the read answers, the row keeps the name.
    sim.clearFaults();
    // The gateway lets the held read go on its own thread once its 30 s are over.
    EXPECT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 0; }, 31.0));
    EXPECT_EQ(rows(), (extender::Lines{"Meshel living room | Connected to Harbex | wlanStrengthLevel3",
                                       "Attic | Connected to Harbex | ethernetBackhaul"}));
}

TEST_F(ExtenderDetailsTest, UnpairRefusedKeepsPollingAndConfirmedEndsWithUnpaired) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    recordResults();
    ASSERT_TRUE(ui.tapButton("Remove this Meshel"));
    env.fastForwardBy(1.0);
    EXPECT_TRUE(hasText("Do you want to remove this Meshel from your home network?")) << screen();
    const auto calls = topologyCalls();
    env.fastForwardBy(12.0);
    EXPECT_EQ(topologyCalls(), calls) << "no polling under the confirmation";
    ASSERT_TRUE(ui.tapButton("Cancel"));
    env.fastForwardBy(1.0);
    EXPECT_EQ(unpairCalls(), 0u);
    env.fastForwardBy(5.0);
    EXPECT_EQ(topologyCalls(), calls + 1) << "polling again after the refusal";

    ASSERT_TRUE(ui.tapButton("Remove this Meshel"));
    env.fastForwardBy(1.0);
    ASSERT_TRUE(ui.tapButton("Remove"));
    env.fastForwardBy(1.0);
    EXPECT_EQ(unpairCalls(), 1u);
    EXPECT_FALSE(details()) << "the flow ended";
    EXPECT_EQ(results, (std::vector<std::uint64_t>{KSMZTopologyNodeDetailsResultUnpaired}));
    EXPECT_TRUE(saw("action MeshelDeviceList/DeviceInformation/UnpairMeshel"));
    EXPECT_TRUE(saw("action MeshelDeviceList/DeviceInformation/UnpairMeshel/ConfirmUnpairMeshel"));
    // The landing reads the topology again, after its long wait for an unpaired extender: the office is gone.
    EXPECT_TRUE(rowsBecomeWithin({"Meshel living room | Connected to Harbex | wlanStrengthLevel3"}, 10.0))
        << ::testing::PrintToString(rows());
    EXPECT_NEAR(firstTopologyReadAfterTheEnd() - endedAt, 3.0, 0.2);
}

// The unpair confirmed, then pressed and confirmed again within half a second, on a gateway that answers the
// unpair slowly (past its time-out): while the first runs the button is not live, so no second question is
// asked, and when the details end nothing is left over the landing. The same on the offline screen.
class ExtenderDetailsDoubleUnpairTest : public extenderdetails::ExtenderDetailsFixture,
                                        public ::testing::WithParamInterface<bool> {};

TEST_P(ExtenderDetailsDoubleUnpairTest, EndsWithNoQuestionLeft) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    if (GetParam()) {
        setNodeActive(kOffice, false);
        ASSERT_TRUE(env.runUntilAdvancing([&] { return showsOffline(); }, 7.0)) << screen();
    }
    recordResults();
    sim.injectFault(gatewaysim::Fault::delay(2.0).on(std::string("Devices.Device.") + kOffice + ".SSW:unpair"));
    ASSERT_TRUE(ui.tapButton("Remove this Meshel")) << ui.lastFailure();
    env.fastForwardBy(1.0);
    ASSERT_TRUE(ui.tapButton("Remove")) << ui.lastFailure();
    env.fastForwardBy(0.45);  // the question has gone; the unpair is on its way
    ui.tapButton("Remove this Meshel");
    env.fastForwardBy(0.05);
    ui.tapButton("Remove");
    env.fastForwardBy(5.0);
    EXPECT_EQ(results, (std::vector<std::uint64_t>{KSMZTopologyNodeDetailsResultUnpaired}));
    EXPECT_EQ(nav->presentedViewController(), nullptr) << screen();
    EXPECT_EQ(ui.visibleScreen(), root()->swipeToBackViewController()) << screen();
    EXPECT_FALSE(ui.touchesIgnored());
}

INSTANTIATE_TEST_SUITE_P(Screens, ExtenderDetailsDoubleUnpairTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Offline" : "Online"); });

TEST_F(ExtenderDetailsTest, ExtenderLeavingTheTopologyShowsConnectionLostOnce) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    recordResults();
    removeNode(kOffice);
    env.fastForwardBy(5.0);
    EXPECT_TRUE(hasText("Connection lost")) << screen();
    const auto calls = topologyCalls();
    env.fastForwardBy(20.0);
    EXPECT_EQ(topologyCalls(), calls) << "polling stopped";
    EXPECT_TRUE(results.empty()) << "the overlay waits for OK";
    ASSERT_TRUE(ui.tapButton("OK"));
    env.fastForwardBy(2.0);
    EXPECT_FALSE(details());
    EXPECT_EQ(results, (std::vector<std::uint64_t>{KSMZTopologyNodeDetailsResultConnectionLost}));
    EXPECT_TRUE(saw("action MeshelDeviceList/DeviceInformation/ConnectionLost/OK"));
    EXPECT_TRUE(rowsBecomeWithin({"Meshel living room | Connected to Harbex | wlanStrengthLevel3"}, 10.0));
    // The landing reads again after its short wait for a lost connection.
    EXPECT_NEAR(firstTopologyReadAfterTheEnd() - endedAt, 0.5, 0.2);
}

// A back swipe started and abandoned (on arrival, or while a poll runs) leaves details that still poll and
// work: the extender going offline shows, Back ends them.
class ExtenderDetailsAbandonedSwipeTest : public extenderdetails::ExtenderDetailsFixture,
                                          public ::testing::WithParamInterface<bool> {};

TEST_P(ExtenderDetailsAbandonedSwipeTest, TheDetailsGoOnPolling) {
    const bool whileAPollRuns = GetParam();
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    if (whileAPollRuns) {
        sim.injectFault(gatewaysim::Fault::delay(2.0).on("Devices.Device.HGW:topology"));
        ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 10.0));
    }
    auto shown = table();
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    env.fastForwardBy(platform::kNavigationTransitionDuration);
    ASSERT_TRUE(details());
    EXPECT_EQ(table(), shown);
    EXPECT_EQ(ui.visibleScreen(), details()->containerViewController);
    setNodeActive(kLivingRoom, false);
    EXPECT_TRUE(env.runUntilAdvancing([&] { return showsOffline(); }, 7.0)) << "polling again " << screen();
    ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
    env.fastForwardBy(1.0);
    EXPECT_FALSE(details());
    EXPECT_FALSE(hasText("Connection lost"));
}

INSTANTIATE_TEST_SUITE_P(When, ExtenderDetailsAbandonedSwipeTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "WhileAPollRuns" : "OnArrival"); });

// A poll the extender's absence answers while Back hides the details shows nothing over the landing.
TEST_F(ExtenderDetailsTest, APollAnsweredDuringTheHideShowsNothing) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    sim.injectFault(gatewaysim::Fault::delay(1.0).on("Devices.Device.HGW:topology"));
    removeNode(kOffice);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 10.0));
    env.fastForwardBy(0.8);
    ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
    env.fastForwardBy(2.0);
    EXPECT_FALSE(details());
    EXPECT_FALSE(hasText("Connection lost")) << screen();
    EXPECT_EQ(ui.visibleScreen(), root()->swipeToBackViewController());
}

struct WayOut {
    const char* name;
    std::function<bool(extenderdetails::ExtenderDetailsFixture&)> leave;
};
void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

class ExtenderDetailsEndTest : public extenderdetails::ExtenderDetailsFixture,
                               public ::testing::WithParamInterface<WayOut> {};

TEST_P(ExtenderDetailsEndTest, LeavesTheDetailsForTheLanding) {
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    std::weak_ptr<KSMZTopologyNodeDetailsCoordinator> weakDetails = details();
    ASSERT_TRUE(GetParam().leave(*this)) << ui.lastFailure();
    env.fastForwardBy(1.0);
    EXPECT_TRUE(weakDetails.expired());
    EXPECT_EQ(ui.visibleScreen(), root()->swipeToBackViewController());
    EXPECT_FALSE(ui.touchesIgnored());
    // The landing's list polls again; the details do not.
    const auto calls = topologyCalls();
    env.fastForwardBy(5.0);
    EXPECT_EQ(topologyCalls(), calls + 1);
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ExtenderDetailsEndTest,
                         ::testing::Values(WayOut{"Back", [](auto& f) { return f.ui.tapBarItem("Back"); }},
                                           WayOut{"CompletedSwipe", [](auto& f) { return f.ui.swipeBack(true); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A presenter whose hide is still sliding: its completion runs when the test says.
struct SlidingHidePresenter : KSViewPresenter {
    void hideViewControllerAnimated(bool, Completion completion) override {
        ++hides;
        pending.push_back(std::move(completion));
    }
    int hides = 0;
    std::vector<Completion> pending;
};

// An unpair answered after Back, while the details slide away or once they are gone, neither hides another
// screen nor ends the flow again.
TEST(ExtenderDetailsEndOnceTest, LateUnpairAnswerAfterBackDoesNothing) {
    auto presenter = std::make_shared<SlidingHidePresenter>();
    auto details = std::make_shared<KSMZTopologyNodeDetailsCoordinator>(presenter, nullptr, nullptr);
    std::vector<std::uint64_t> results;
    details->finishFlow = [&results](std::uint64_t result, std::optional<std::string>) { results.push_back(result); };
    details->wizardNavigationBackDidPress();
    details->topologyNodeIsUnpaired();  // during the hide
    ASSERT_EQ(presenter->pending.size(), 1u);
    presenter->pending.front()();
    details->topologyNodeIsUnpaired();  // after the flow ended
    details->offlineNodeDetailsIsUnpaired();
    EXPECT_EQ(presenter->hides, 1);
    EXPECT_EQ(results, (std::vector<std::uint64_t>{KSMZTopologyNodeDetailsResultBack}));
}

// The host's cancel while the details are up ends the whole flow once.
TEST_F(ExtenderDetailsTest, HostCancelWhileTheDetailsAreUp) {
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    client->cancelWLANSetup();
    env.fastForwardBy(10.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->viewControllers(), (platform::NavigationController::Stack{home}));
    const auto calls = topologyCalls();
    env.fastForwardBy(20.0);
    EXPECT_EQ(topologyCalls(), calls);
}

}  // namespace
