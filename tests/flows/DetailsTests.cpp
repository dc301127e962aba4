#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "flows/DetailsTestSupport.h"
#include "flows/change_icon/KSDLChangeIconViewCoordinator.h"
#include "flows/device_list/details/KSDLDeviceDetailsViewCoordinator.h"
#include "flows/device_list/details/KSDeviceDetailsCells.h"
#include "flows/device_list/details/KSDeviceDetailsViewController.h"
#include "flows/device_list/details/KSDeviceDetailsViewCoordinator.h"
#include "flows/device_list/details/KSHandsetDetailsViewCoordinator.h"
#include "flows/device_list/details/KSTopologyNodeDetailsViewModel.h"
#include "flows/device_list/details/KSUSBNodeDetailsViewCoordinator.h"
#include "flows/device_list/details/KSVPNNodeDetailsViewCoordinator.h"
#include "gatewaysim/Fault.h"
#include "flows/rename/KSRenameViewController.h"
#include "platform/ui/Application.h"
#include "services/KSDeviceIconsCache.h"
#include "ui/KSStatusViewControllers.h"

using namespace kestrune;
using Lines = std::vector<std::string>;

namespace {

class DetailsNodeTest : public details::DetailsFixture {
public:
    std::shared_ptr<KSDeviceDetailsViewCoordinator> step;
    std::optional<std::uint64_t> result;

    void open(const std::shared_ptr<KSTopologyNode>& node) {
        ASSERT_TRUE(node);
        step = std::make_shared<KSDeviceDetailsViewCoordinator>(presenter(), node, services());
        step->finishFlow = [this](std::uint64_t r) { result = r; };
        step->start();
        settle();
    }
    std::shared_ptr<KSTopologyNodeDetailsViewModel> model() const { return step->activeNodeViewModel.lock(); }
};

TEST_F(DetailsNodeTest, SectionsAndRowsOfEachKindOfNode) {
    struct Case {
        const char* name;
        Lines lines;
    };
    const Case cases[] = {
        {"Tablet",
         {"# Configuration", "Name | Tablet", "Icon", "# Information", "IP address | 192.168.1.22",
          "IPv6 address | -", "MAC address | DC:A9:04:61:30:06", "Connected to | Harbex", "Wi-Fi | 2.4 GHz"}},
        {"Desktop PC",
         {"# Configuration", "Name | Desktop PC", "Icon", "# Information", "IP address | 192.168.1.61",
          "IPv6 address | -", "MAC address | B8:27:EB:52:A3:0E", "Connected to | Harbex", "Ethernet | Port 5"}},
        {"Harbex",
         {"# Information", "Harbex Zenith", "IP address | 192.168.1.1", "External IPv4 address | 203.0.113.10",
          "# Help", "Help with your Harbex Zenith"}},
        {"Meshel living room",
         {"# Configuration", "Name | Meshel living room", "Icon", "# Information", "Meshel",
          "IP address | 192.168.1.40", "IPv6 address | -", "MAC address | 3C:58:5D:10:20:01", "Connected to | Harbex",
          "Wi-Fi | 5 GHz", "# Help", "What the lights mean", "Help with your Meshel"}},
        {"Skyrel",
         {"# Information", "Skyrel", "IP address | 192.168.1.45", "IPv6 address | -", "MAC address | 00:1E:42:33:44:55",
          "Connected to | Harbex", "Wi-Fi | 5 GHz", "# Help", "What the lights mean", "Help with your Skyrel"}},
        {"Old laptop",
         {"Offline | This device is not connected to your home network right now.", "# Configuration",
          "Name | Old laptop", "Icon", "# Information", "Last seen | 12/20/25, 6:30 PM",
          "MAC address | 00:26:BB:19:82:0B"}},
    };
    for (const auto& c : cases) {
        open(nodeNamed(c.name));
        EXPECT_EQ(ui.title(), c.name);
        EXPECT_EQ(lines(), c.lines) << c.name;
        // The table and its model agree on every count.
        auto table = std::dynamic_pointer_cast<KSDeviceDetailsViewController>(step->currentContentViewController.lock());
        ASSERT_TRUE(table);
        ASSERT_EQ(table->tableView()->numberOfSections(), model()->numberOfSections());
        for (std::int64_t s = 0; s < model()->numberOfSections(); ++s)
            EXPECT_EQ(table->tableView()->numberOfRows(s), model()->numberOfRowsInSection(s)) << c.name;
        ASSERT_TRUE(tapBackItem());
        settle();
        ASSERT_EQ(result, std::optional<std::uint64_t>(0)) << c.name;
        result.reset();
    }
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails"));
    EXPECT_EQ(platform::UIReport::count("tableUpdate"), 0u);
}

TEST_F(DetailsNodeTest, AConnectionOfUnknownTypeShowsADashLikeEveryEmptyValue) {
    // No "InterfaceName" nor "Layer2Interface": the link type is unknown, and the row has no key and no value.
    open(KSTopologyNode::withDictionary({{"Key", "AA:BB:CC:00:00:01"}, {"Name", "Mystery"}, {"Active", true}}));
    const Lines shown = lines();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "-");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ""), 0);
    // The copy still takes the value before the fallback: nothing.
    auto information = model()->informationSectionModel();
    EXPECT_EQ(information->copyTextForIndex(information->numberOfCells() - 1), std::nullopt);
}

TEST_F(DetailsNodeTest, CopyTakesTheValueWithoutFallbackOrWrapping) {
    open(nodeNamed("Tablet"));
    ASSERT_TRUE(ui.copyRow(1, 0)) << ui.lastFailure();
    EXPECT_EQ(platform::Pasteboard::general().string(), "192.168.1.22");
    EXPECT_FALSE(ui.copyRow(0, 0));  // configuration rows offer no Copy
    EXPECT_EQ(KSTopologyNodeInformationSectionModel::wrapIPv6Address("fe80::1"), "fe80:\u200B:\u200B1");
}

TEST_F(DetailsNodeTest, ANodeThatLeavesTheTopologyGivesOneConnectionLostOverlayAndResultOne) {
    // A device the gateway does not list (any more): the first poll, 5 s after start, misses it.
    auto ghost = KSTopologyNode::withDictionary({{"Key", "AA:BB:CC:DD:EE:FF"}, {"Name", "Gone phone"}, {"Active", true}});
    open(ghost);
    EXPECT_EQ(ui.title(), "Gone phone");
    env.fastForwardBy(5.0);
    settle();
    EXPECT_TRUE(ui.find("OK").has_value());
    EXPECT_TRUE(hasText("Connection lost"));
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ConnectionLost"));
    // Later polls do not stack a second overlay.
    const auto topologyCalls = sim.requestLog().size();
    env.fastForwardBy(20.0);
    settle();
    EXPECT_EQ(sim.requestLog().size(), topologyCalls);
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(ui.tapButton("OK"));
    settle();
    EXPECT_EQ(result, std::optional<std::uint64_t>(1));
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/ConnectionLost/OK"));
}

TEST_F(DetailsNodeTest, ConnectionLostWhileRenameIsOnTopReturnsToTheList) {
    auto ghost = KSTopologyNode::withDictionary({{"Key", "AA:BB:CC:DD:EE:FF"}, {"Name", "Gone-phone"}, {"Active", true}});
    open(ghost);
    ASSERT_TRUE(ui.tapRowWithText("Name")) << ui.lastFailure();
    settle();
    EXPECT_EQ(ui.title(), "Name");
    env.fastForwardBy(5.0);
    settle();
    ASSERT_TRUE(ui.tapButton("OK")) << ui.lastFailure();
    settle();
    EXPECT_EQ(result, std::optional<std::uint64_t>(1));
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_TRUE(step->childCoordinators().empty());
}

// The details' polls fail while a child step's loader is up ("Renaming...", or the icon change's): the loader
// goes once the change has answered, the change reached the gateway, and the connection-lost overlay raised
// meanwhile shows then, with its way out to the list.
TEST_F(DetailsNodeTest, AChildStepsLoaderGoesOnceItsChangeHasAnsweredWhateverThePollsDid) {
    struct Case {
        const char* name;
        const char* node;
        std::function<bool(DetailsNodeTest&)> open;    // the child step, ready to confirm
        std::function<bool(DetailsNodeTest&)> change;  // confirms it
    };
    const Case cases[] = {
        {"rename", "Tablet",
         [](DetailsNodeTest& t) {
             if (!t.ui.tapRowWithText("Name")) return false;
             t.settle();
             return t.ui.clearText(KSRenameViewController::kNameFieldId) &&
                    t.ui.typeText("Tablet-2", KSRenameViewController::kNameFieldId);
         },
         [](DetailsNodeTest& t) { return t.ui.tapBarItem("Done"); }},
        {"icon", "Desktop PC",
         [](DetailsNodeTest& t) {
             if (!t.ui.tapRowWithText("Icon")) return false;
             t.settle();
             return true;
         },
         [](DetailsNodeTest& t) {
             return t.ui.tapItem(0, static_cast<std::int64_t>(
                                        t.services()->deviceIconsCache()->deviceIndexForDeviceType("printer")));
         }},
    };
    // Drawn anywhere on screen, under another overlay too.
    const auto loaderShown = [this] { return screen().find("image: loader") != std::string::npos; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearFaults();
        result.reset();
        auto node = nodeNamed(c.node);
        ASSERT_TRUE(node);
        const std::string changeCall = "Devices.Device." + *node->key() + ":set";
        open(node);
        ASSERT_TRUE(c.open(*this)) << ui.lastFailure();
        // The polls fail from now on; the third try (5 s after the second) gives up while the loader is up.
        auto polls = [this] {
            std::size_t n = 0;
            for (const auto& r : sim.requestLog()) n += r.callName == "Devices.Device.HGW:topology";
            return n;
        };
        const auto pollsBefore = polls();
        sim.injectFault(gatewaysim::Fault::httpStatus(500, 10).on("Devices.Device.HGW:topology"));
        sim.injectFault(gatewaysim::Fault::delay(2.0).on(changeCall));
        ASSERT_TRUE(env.runUntilAdvancing([&] { return polls() == pollsBefore + 2; }, 20.0));
        ASSERT_TRUE(c.change(*this)) << ui.lastFailure();
        env.fastForwardBy(1.0);
        ASSERT_TRUE(loaderShown()) << screen();
        // Nobody touches anything until the change has answered (behind the failing poll's last try) and its
        // step has ended.
        env.fastForwardBy(15.0);
        settle();
        std::size_t changes = 0;
        for (const auto& r : sim.requestLog()) changes += r.callName.rfind(changeCall, 0) == 0;
        EXPECT_EQ(changes, 1u) << "the change reached the gateway";
        EXPECT_FALSE(loaderShown()) << screen();
        EXPECT_FALSE(ui.touchesIgnored());
        ASSERT_TRUE(hasText("Connection lost")) << screen();
        ASSERT_TRUE(ui.tapButton("OK")) << ui.lastFailure();
        settle();
        EXPECT_EQ(result, std::optional<std::uint64_t>(1));
        EXPECT_EQ(nav->topViewController(), home);
        EXPECT_EQ(nav->presentedViewController(), nullptr);
    }
}

TEST_F(DetailsNodeTest, AnObserverErrorAlsoRaisesTheOverlay) {
    open(nodeNamed("Tablet"));
    sim.injectFault(gatewaysim::Fault::httpStatus(500, 10).on("Devices.Device.HGW:topology"));
    env.runUntilAdvancing([&] { return ui.find("OK").has_value(); }, 60);
    settle();
    ASSERT_TRUE(ui.tapButton("OK"));
    settle();
    EXPECT_EQ(result, std::optional<std::uint64_t>(1));
}

TEST_F(DetailsNodeTest, RenameFromTheDetailsChangesTitleAndRowAndTheNextPollKeepsIt) {
    open(nodeNamed("Tablet"));
    ASSERT_TRUE(ui.tapRowWithText("Name"));
    settle();
    ASSERT_TRUE(ui.clearText(KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.typeText("Tablet-2", KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.tapBarItem("Done"));
    settle(3);
    EXPECT_EQ(ui.title(), "Tablet-2");
    EXPECT_EQ(lines().at(1), "Name | Tablet-2");
    env.fastForwardBy(5.0);
    settle(2);
    EXPECT_EQ(ui.title(), "Tablet-2");
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/ChangeName"));
}

// A poll during the rename replaces the shown item: the new name still lands on the item on screen.
TEST_F(DetailsNodeTest, ARenameEndingAfterAPollShowsTheNewNameAtOnce) {
    open(nodeNamed("Tablet"));
    ASSERT_TRUE(ui.tapRowWithText("Name"));
    settle();
    const auto shownBefore = model()->node();
    env.fastForwardBy(5.0);
    env.runUntilIdle();
    ASSERT_NE(model()->node(), shownBefore);  // the poll replaced the item
    ASSERT_TRUE(ui.clearText(KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.typeText("Tablet-2", KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.tapBarItem("Done"));
    ASSERT_TRUE(env.runUntilAdvancing([&] { return ui.title() == "Tablet-2"; }, 3));
    env.runUntilIdle();
    EXPECT_EQ(lines().at(1), "Name | Tablet-2");
    EXPECT_EQ(model()->node()->deviceName, std::optional<std::string>("Tablet-2"));
}

struct CapturingDetailsDelegate : KSTopologyNodeDetailsViewModelDelegate {
    NameCompletion completion;
    void showRenameWithCurrentName(const std::string&, const std::string&, NameCompletion done) override {
        completion = std::move(done);
    }
    void showChangeTypeWithCurrentType(const std::string&, const std::string&, NameCompletion done) override {
        completion = std::move(done);
    }
    void showHelp(const std::string&) override {}
    void showMZLedBehaviour() override {}
    void showHXLedBehaviour() override {}
};

// Rename and icon change write their result to the item shown when the step ends, found by its key: never to a
// copy an update replaced, never to another node.
TEST_F(DetailsNodeTest, EditResultsGoToTheItemShownWhenTheStepEnds) {
    struct Row {
        const char* name;
        std::int64_t configurationRow;
        const char* result;
        std::function<std::optional<std::string>(const KSTopologyNodeViewItem&)> read;
    };
    const Row rows[] = {
        {"rename", KSTopologyNodeConfigurationCellIdName, "Tablet-2",
         [](const KSTopologyNodeViewItem& item) { return item.deviceName; }},
        {"icon change", KSTopologyNodeConfigurationCellIdIcon, "printer",
         [](const KSTopologyNodeViewItem& item) { return item.iconDeviceType; }},
    };
    const auto tablet = nodeNamed("Tablet");
    const auto printer = nodeNamed("Printer");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto details = KSTopologyNodeDetailsViewModel::make(*tablet, services(), "DeviceList/DeviceDetails");
        auto delegate = std::make_shared<CapturingDetailsDelegate>();
        details->delegate = delegate;
        int changes = 0;
        details->setOnViewModelDidChange([&changes] { ++changes; });
        std::int64_t configuration = 0;
        while (details->sectionIdForIndex(configuration) != KSTopologyNodeDetailsSectionIdConfiguration) ++configuration;
        details->selectItemAtIndexPath(platform::IndexPath{configuration, row.configurationRow});
        ASSERT_TRUE(delegate->completion);

        // A poll hands over a newer copy of the same node while the step runs.
        const auto tapped = details->node();
        details->updateTopologyNode(*tablet);
        ASSERT_NE(details->node(), tapped);
        changes = 0;
        delegate->completion(std::string(row.result));
        EXPECT_EQ(row.read(*details->node()), std::optional<std::string>(row.result));
        EXPECT_EQ(changes, 1);

        // A step that ends while another node is shown leaves that node alone.
        details->selectItemAtIndexPath(platform::IndexPath{configuration, row.configurationRow});
        details->updateTopologyNode(*printer);
        const auto before = row.read(*details->node());
        delegate->completion(std::string("other"));
        EXPECT_EQ(row.read(*details->node()), before);
    }
}

TEST_F(DetailsNodeTest, GoingOfflineInsertsTheCardAndTableAndModelAgree) {
    auto tablet = nodeNamed("Tablet");
    open(tablet);
    platform::JSON offline = tablet->nodeDictionary();
    offline["Active"] = false;
    offline["LastConnection"] = "2025-12-31T22:15:00Z";
    model()->updateTopologyNode(*KSTopologyNode::withDictionary(offline));
    env.runUntilIdle();
    auto table = std::dynamic_pointer_cast<KSDeviceDetailsViewController>(step->currentContentViewController.lock());
    ASSERT_EQ(table->tableView()->numberOfSections(), model()->numberOfSections());
    for (std::int64_t s = 0; s < model()->numberOfSections(); ++s)
        EXPECT_EQ(table->tableView()->numberOfRows(s), model()->numberOfRowsInSection(s));
    EXPECT_EQ(platform::UIReport::count("tableUpdate"), 0u);
    EXPECT_EQ(lines().front(), "Offline | This device is not connected to your home network right now.");
    // Back online: the card goes with an animated section delete (rows unchanged elsewhere).
    model()->updateTopologyNode(*KSTopologyNode::withDictionary(offline));
    model()->updateTopologyNode(*tablet);
    settle(1.5);
    EXPECT_EQ(lines().front(), "# Configuration");
    EXPECT_EQ(platform::UIReport::count("tableUpdate"), 0u);
}

TEST_F(DetailsNodeTest, ExternalAddressAndStatusLEDArePolledEveryFiveSeconds) {
    services()->session()->setSetHarbexStatusLED(true);
    open(nodeNamed("Harbex"));
    const auto count = [&](const char* call) {
        int n = 0;
        for (const auto& r : sim.requestLog()) n += r.callName == call ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count("NMC:getWANStatus"), 1);
    EXPECT_EQ(count("NMC/Led:get"), 1);
    env.fastForwardBy(5.0);
    settle(0.1);
    EXPECT_EQ(count("NMC:getWANStatus"), 2);
    EXPECT_EQ(count("NMC/Led:get"), 2);
    env.fastForwardBy(5.0);
    settle(0.1);
    EXPECT_EQ(count("NMC:getWANStatus"), 3);
    EXPECT_EQ(count("NMC/Led:get"), 3);
    EXPECT_EQ(services()->session()->externalIPv4Address(), std::optional<std::string>("203.0.113.10"));

    // The scenario's LED switches itself off: the switch reads off, and is enabled after the first answer.
    // The scenario's LED switches itself off: the switch reads off, and is enabled after the first answer.
    const auto ledSwitch = [&]() -> std::shared_ptr<platform::Switch> {
        auto table = std::dynamic_pointer_cast<KSDeviceDetailsViewController>(step->currentContentViewController.lock());
        for (const auto& cell : table->tableView()->visibleCells())
            if (auto c = std::dynamic_pointer_cast<KSDeviceSwitchTableViewCell>(cell)) return c->keySwitch;
        return nullptr;
    };
    ASSERT_TRUE(ledSwitch());
    EXPECT_FALSE(ledSwitch()->isOn());
    EXPECT_TRUE(ledSwitch()->isEnabled());

    // A refused change puts the switch back to the gateway's value.
    sim.injectFault(gatewaysim::Fault::httpStatus(500, 10).on("NMC/Led:set"));
    ASSERT_TRUE(ledSwitch()->userToggle());
    EXPECT_TRUE(ledSwitch()->isOn());
    env.runUntilAdvancing([&] { return ledSwitch() && !ledSwitch()->isOn(); }, 60);
    settle();
    EXPECT_FALSE(ledSwitch()->isOn());
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/StatusLEDOn"));

    // An accepted change stays, and the next reads confirm it.
    sim.clearFaults();
    ASSERT_TRUE(ledSwitch()->userToggle());
    settle(12);
    EXPECT_TRUE(ledSwitch()->isOn());
}

// The status light switch is not live while the change it started is on its way (a second toggle is refused),
// and comes back once the gateway has answered: with the new setting when it took it, with its own when it
// refused.
TEST_F(DetailsNodeTest, TheStatusLightSwitchIsNotLiveWhileItsChangeRuns) {
    services()->session()->setSetHarbexStatusLED(true);
    open(nodeNamed("Harbex"));
    const auto ledSwitch = [&]() -> std::shared_ptr<platform::Switch> {
        auto table = std::dynamic_pointer_cast<KSDeviceDetailsViewController>(step->currentContentViewController.lock());
        for (const auto& cell : table->tableView()->visibleCells())
            if (auto c = std::dynamic_pointer_cast<KSDeviceSwitchTableViewCell>(cell)) return c->keySwitch;
        return nullptr;
    };
    ASSERT_TRUE(ledSwitch() && ledSwitch()->isEnabled());
    struct Step {
        const char* name;
        gatewaysim::Fault fault;
        bool answersLater;  // the change is still on its way once the screen has settled
    };
    // Off to on, taken 2 s later; then on to off, refused at once: on again.
    for (const auto& step : {Step{"taken", gatewaysim::Fault::delay(2.0), true},
                             Step{"refused", gatewaysim::Fault::httpStatus(500), false}}) {
        SCOPED_TRACE(step.name);
        auto fault = step.fault;
        sim.injectFault(fault.on("NMC/Led:set"));
        ASSERT_TRUE(ui.toggleSwitch("Status light")) << ui.lastFailure();
        env.runUntilIdle();
        if (step.answersLater) {
            EXPECT_FALSE(ledSwitch()->isEnabled());
            EXPECT_FALSE(ui.toggleSwitch("Status light")) << "not live while the change runs";
        }
        ASSERT_TRUE(env.runUntilAdvancing([&] { return ledSwitch() && ledSwitch()->isEnabled(); }, 10)) << "back";
        EXPECT_TRUE(ledSwitch()->isOn());
    }
    std::size_t changes = 0;
    for (const auto& r : sim.requestLog()) changes += r.callName == "NMC/Led:set";
    EXPECT_EQ(changes, 2u) << "one change per toggle that was live";
}

// --- handsets, storage, VPN ---

TEST_F(DetailsNodeTest, HandsetStorageAndVPNDetails) {
    auto phones = handsets();
    ASSERT_FALSE(phones.empty());
    std::optional<KSHandsetInformation> dect, analog;
    for (const auto& h : phones) {
        if (h.name() == "Kitchen phone") dect = h;
        if (h.line() == std::optional<std::string>("Account1")) analog = h;
    }
    ASSERT_TRUE(dect && analog);
    int ended = 0;
    auto openHandset = [&](const KSHandsetInformation& h) {
        auto handset = std::make_shared<KSHandsetDetailsViewCoordinator>(presenter(), h, services());
        handset->finishFlow = [&](std::uint64_t) { ++ended; };
        handset->start();
        settle();
        return handset;
    };
    auto handsetStep = openHandset(*dect);
    EXPECT_EQ(ui.title(), "Kitchen phone");
    EXPECT_EQ(lines(), (Lines{"# Information", "Name | Kitchen phone", "Device type | DECT handset",
                              "External number | +33 1 23 45 67 89", "Internal number | 202"}));
    env.fastForwardBy(5.0);  // the first handset poll finds it again
    settle(2);
    EXPECT_EQ(ui.title(), "Kitchen phone");
    ASSERT_TRUE(tapBackItem());
    settle();
    EXPECT_EQ(ended, 1);
    handsetStep = openHandset(*analog);
    EXPECT_EQ(lines().size(), 4u);  // no name row for an analog port
    EXPECT_EQ(lines().at(1), "Device type | Telephone");
    ASSERT_TRUE(tapBackItem());
    settle();

    auto disks = storage();
    ASSERT_EQ(disks.size(), 2u);
    auto usb = std::make_shared<KSUSBNodeDetailsViewCoordinator>(presenter(), disks[0]);
    usb->start();
    settle();
    EXPECT_EQ(ui.title(), "Holiday photos");
    EXPECT_EQ(lines(), (Lines{"# Information", "Name | Holiday photos", "Device type | USB disk",
                              "Capacity | 32 GB | Used | 19.2 GB | Available | 12.8 GB"}));
    ASSERT_TRUE(tapBackItem());
    settle();

    auto vpnNodes = overview()->connectedDevicesViaVPN();
    ASSERT_EQ(vpnNodes.size(), 1u);
    auto vpn = std::make_shared<KSVPNNodeDetailsViewCoordinator>(presenter(), vpnNodes[0]);
    vpn->start();
    settle();
    EXPECT_EQ(ui.title(), "alice");
    EXPECT_EQ(lines().at(1), "User name | alice");
    EXPECT_EQ(lines().size(), 3u);
}

// A handset that drops out of the handsets' answer: the next poll shows the connection-lost overlay (one, whatever
// later polls find), and its OK ends the step with 0, back on the screen below.
TEST_F(DetailsNodeTest, AHandsetThatLeavesTheHandsetsAnswerGivesConnectionLostThenEndsWithZero) {
    std::optional<KSHandsetInformation> kitchen;
    for (const auto& h : handsets())
        if (h.name() == "Kitchen phone") kitchen = h;
    ASSERT_TRUE(kitchen);
    std::optional<std::uint64_t> ended;
    auto handset = std::make_shared<KSHandsetDetailsViewCoordinator>(presenter(), *kitchen, services());
    handset->finishFlow = [&](std::uint64_t r) { ended = r; };
    handset->start();
    settle();
    ASSERT_EQ(ui.title(), "Kitchen phone");
    sim.updateHome([](nlohmann::json& document) {
        auto& list = document["handsets"]["handsets"];
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->value("line", std::string()) == "Account2") {
                list.erase(it);
                break;
            }
    });
    env.fastForwardBy(5.0);
    settle();
    const auto overlays = [&] {
        const auto texts = ui.texts();
        return std::count(texts.begin(), texts.end(), std::string("Connection lost"));
    };
    EXPECT_EQ(overlays(), 1) << screen();
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ConnectionLost"));
    env.fastForwardBy(10.0);
    settle();
    EXPECT_EQ(overlays(), 1) << "later polls stack no second overlay\n" << screen();
    EXPECT_FALSE(ended.has_value()) << "the step ends with the OK, not before";
    ASSERT_TRUE(ui.tapButton("OK"));
    settle();
    EXPECT_EQ(ended, std::optional<std::uint64_t>(0));
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/ConnectionLost/OK"));
}

TEST(DetailsStorage, KilobytesInDecimalUnits) {
    struct Case {
        std::int64_t kb;
        const char* text;
    };
    const Case cases[] = {{0, "Zero KB"}, {1, "1 KB"}, {1000000, "1.02 GB"}, {31250000, "32 GB"}, {500, "512 KB"},
                          {2000, "2 MB"}};
    for (const auto& c : cases) EXPECT_EQ(KSStorageCellConfigurator::convertKilobytesIntoString(c.kb), c.text) << c.kb;
}

}  // namespace

namespace {

// --- from the device list: a tapped row opens its details, and the list answers the result ---

class DetailsFromListTest : public details::DetailsFixture {};

TEST_F(DetailsFromListTest, ListToDetailsToRenameAndBackShowsTheNewName) {
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    settle();
    ASSERT_TRUE(ui.tapRowWithText("Tablet")) << ui.lastFailure();
    settle();
    ASSERT_EQ(ui.title(), "Tablet");
    ASSERT_TRUE(ui.tapRowWithText("Name"));
    settle();
    ASSERT_TRUE(ui.clearText(KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.typeText("Tablet-2", KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.tapBarItem("Done"));
    settle(3);
    EXPECT_EQ(ui.title(), "Tablet-2");
    ASSERT_TRUE(tapBackItem());
    settle();
    // Closed with 0: the list screen stays and refreshes silently.
    EXPECT_TRUE(childIs<KSDeviceListViewController>());
    env.runUntilAdvancing([&] { return hasText("Tablet-2"); }, 30);
    EXPECT_TRUE(hasText("Tablet-2"));
}

// The router sends each kind of row to its own details; the result they end with decides how the list goes on:
// a full reload (the activity screen at once), a silent refresh (the list stays and reads the topology again),
// or neither.
TEST_F(DetailsFromListTest, EachKindGoesToItsDetailsAndItsResultDecidesTheRefresh) {
    enum class Refresh { None, Silent, Full };
    struct Case {
        const char* name;
        std::shared_ptr<KSDeviceListItem> item;
        bool olderDetails;  // run the older details directly instead of through the router
        const char* details;
        std::int64_t result;
        Refresh refresh;
    };
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    settle();
    const auto vpnClients = overview()->connectedDevicesViaVPN();
    const auto phones = handsets();
    const auto disks = storage();
    ASSERT_FALSE(vpnClients.empty());
    ASSERT_FALSE(phones.empty());
    ASSERT_FALSE(disks.empty());
    const auto node = std::make_shared<KSDeviceListItem>(nodeNamed("Tablet"));
    const auto vpn = std::make_shared<KSDeviceListItem>(vpnClients.front());
    const auto handset = std::make_shared<KSDeviceListItem>(std::make_shared<const KSHandsetInformation>(phones.front()));
    const auto usb = std::make_shared<KSDeviceListItem>(std::make_shared<const KSUSBDevice>(disks.front()));
    const auto unknown = std::make_shared<KSDeviceListItem>(std::shared_ptr<KSTopologyNode>());
    const Case cases[] = {
        {"node closed", node, false, "node", 0, Refresh::Silent},
        {"node connection lost", node, false, "node", 1, Refresh::Full},
        {"extender unpaired", node, false, "node", 2, Refresh::Full},
        {"node, other result", node, false, "node", 3, Refresh::None},
        {"VPN client", vpn, false, "vpn", 0, Refresh::Silent},
        {"handset, any result", handset, false, "handset", 4, Refresh::Silent},
        {"storage device", usb, false, "usb", 0, Refresh::Silent},
        // The older details of an item of no known kind end inside their start, with 0.
        {"no known kind", unknown, false, nullptr, 0, Refresh::Silent},
        {"older details back", node, true, "older", 0, Refresh::Silent},
        {"older details connection lost", node, true, "older", 1, Refresh::Full},
        {"older details, other result", node, true, "older", 2, Refresh::None},
    };
    // Ends a running details step with `result`; answers which details it was.
    const auto finish = [](const std::shared_ptr<KSCoordinator>& step, std::int64_t result) -> std::string {
        if (auto d = std::dynamic_pointer_cast<KSDeviceDetailsViewCoordinator>(step)) {
            d->finishFlow(static_cast<std::uint64_t>(result));
            return "node";
        }
        if (auto d = std::dynamic_pointer_cast<KSVPNNodeDetailsViewCoordinator>(step)) {
            d->finishFlow();
            return "vpn";
        }
        if (auto d = std::dynamic_pointer_cast<KSHandsetDetailsViewCoordinator>(step)) {
            d->finishFlow(static_cast<std::uint64_t>(result));
            return "handset";
        }
        if (auto d = std::dynamic_pointer_cast<KSUSBNodeDetailsViewCoordinator>(step)) {
            d->finishFlow();
            return "usb";
        }
        if (auto d = std::dynamic_pointer_cast<KSDLDeviceDetailsViewCoordinator>(step)) {
            d->finishFlow(result);
            return "older";
        }
        return "?";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto landing = root();
        ASSERT_TRUE(landing);
        auto mark = sim.trafficMark();
        if (c.olderDetails) {
            landing->runDeviceDetailsFlowForListItem(c.item);
        } else {
            landing->showDeviceDetailsForListItem(c.item);
        }
        if (c.details) {
            const auto steps = landing->childCoordinators();
            ASSERT_EQ(steps.size(), 1u);
            EXPECT_TRUE(landing->preventDeviceListRefresh());
            env.runUntilIdle();  // the step's own first reads
            mark = sim.trafficMark();
            EXPECT_EQ(finish(steps.front(), c.result), c.details);
        }
        EXPECT_TRUE(landing->childCoordinators().empty());
        EXPECT_FALSE(landing->preventDeviceListRefresh());
        EXPECT_EQ(childIs<KSActivityViewController>(), c.refresh == Refresh::Full);
        env.runUntilIdle();
        const auto calls = sim.callsBegunSince(mark);
        const bool readTopology = std::find(calls.begin(), calls.end(), "Devices.Device.HGW:topology") != calls.end();
        EXPECT_EQ(readTopology, c.refresh == Refresh::Silent);
        // Back to the list for the next case.
        nav->popToViewController(landing->swipeableContainer(), false);
        ASSERT_TRUE(waitFor<KSDeviceListViewController>());
        settle();
    }
}

TEST_F(DetailsFromListTest, HandsetStorageAndVPNRowsOpenTheirDetails) {
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    settle();
    for (const char* row : {"Kitchen phone", "Holiday photos", "alice"}) {
        ASSERT_TRUE(ui.tapRowWithText(row)) << row << ": " << ui.lastFailure();
        settle();
        EXPECT_EQ(ui.title(), row);
        EXPECT_FALSE(lines().empty());
        ASSERT_TRUE(tapBackItem()) << row;
        settle();
        EXPECT_TRUE(childIs<KSDeviceListViewController>()) << row;
    }
}

}  // namespace
