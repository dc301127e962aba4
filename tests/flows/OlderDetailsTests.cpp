/*
 * Drives the device details step against the simulated gateway through the shared details fixture,
 * on mock time. The fixture below builds a fresh coordinator for a list item, starts it, and
 * records the number it passes to finishFlow. It also offers three probes: the icon carousel
 * inside the on-screen table, an icon's index in the icons cache, and a count of logged gateway
 * calls. The tests then act through ui, move env's clock and settle. Back, swipe back and an item
 * of no known kind end with 0; the connection-lost overlay's OK ends with 1.
 */
#include <gtest/gtest.h>

#include "flows/DetailsTestSupport.h"
#include "flows/change_icon/KSDLChangeIconViewCoordinator.h"
#include "flows/device_list/KSDLLandingViewCoordinator.h"
#include "flows/device_list/details/KSDLDeviceDetailsViewController.h"
#include "flows/device_list/details/KSDLDeviceDetailsViewCoordinator.h"
#include "flows/device_list/details/KSDLDeviceIconTableViewCell.h"
#include "flows/device_list/details/KSDLVPNDeviceDetailsViewController.h"
#include "flows/rename/KSRenameViewController.h"
#include "gatewaysim/Fault.h"
#include "platform/ui/Application.h"
#include "services/KSDeviceIconsCache.h"
#include "ui/KSViewControllerExtensions.h"

using namespace kestrune;
using Lines = std::vector<std::string>;

namespace {

// Builds on details::DetailsFixture, whose ui, sim, env, nav, home, settle and lines the tests use
// directly.
class OlderDetailsTest : public details::DetailsFixture {
public:
    // The coordinator under test, replaced on each open, so a loop can open several items in one
    // fixture.
    std::shared_ptr<KSDLDeviceDetailsViewCoordinator> step;
    // Stays empty until finishFlow runs. open never clears it, so loops reset it after each case;
    // otherwise a stale 0 would satisfy the next case's check.
    std::optional<std::int64_t> result;

    // finishFlow is set before start because a step may end inside start itself, as the
    // unknown-item test shows. settle then lets the queued UI work run before the test looks at
    // the screen.
    void open(std::shared_ptr<KSDeviceListItem> item) {
        step = std::make_shared<KSDLDeviceDetailsViewCoordinator>(presenter(), services(), std::move(item));
        step->finishFlow = [this](std::int64_t r) { result = r; };
        step->start();
        settle();
    }
    // A null node fails the test here and skips open; being a void helper, only the helper
    // returns.
    void openNode(const std::shared_ptr<KSTopologyNode>& node) {
        ASSERT_TRUE(node);
        open(std::make_shared<KSDeviceListItem>(node));
    }
    // Null when the step ended in start without building a view model.
    std::shared_ptr<KSDLDeviceDetailsViewModel> model() const { return step->deviceDetailsViewModel; }
    // Follows icon row, then first details screen under the container, then that row's cell, then
    // its collection view. It returns nullptr at the first missing link, so callers ASSERT on the
    // result before use.
    std::shared_ptr<platform::CollectionView> carousel() const {
        auto m = model();
        auto path = m ? m->tableModel().firstIndexPathForCellWithId(KSDLDeviceDetailsCellIdIcon) : std::nullopt;
        if (!path) return nullptr;
        auto screens = ks_childViewControllersOfType<KSDLDeviceDetailsViewController>(step->containerViewController);
        if (screens.empty()) return nullptr;
        auto cell = std::dynamic_pointer_cast<KSDLDeviceIconTableViewCell>(screens.front()->tableView()->cellForRow(*path));
        return cell ? cell->collectionView() : nullptr;
    }
    // The position of a device type in the cache's list, which is also its carousel item and the
    // icon view model's selectedIndex; signed so it fits IndexPath::forItem.
    std::int64_t indexOf(const std::string& type) const {
        return static_cast<std::int64_t>(services()->deviceIconsCache()->deviceIndexForDeviceType(type));
    }
    // Counts logged calls whose name starts with prefix (rfind at 0) and contains suffix anywhere;
    // each match adds the bool as 1. For example, ("Devices.Device.", ":set") matches a node's set
    // call under any key.
    int calls(const std::string& prefix, const std::string& suffix) const {
        int n = 0;
        for (const auto& r : sim.requestLog())
            n += r.callName.rfind(prefix, 0) == 0 && r.callName.find(suffix) != std::string::npos;
        return n;
    }
};

TEST_F(OlderDetailsTest, AnItemOfNoKnownKindEndsAtOnceWithZeroAndShowsNothing) {
    auto item = std::make_shared<KSDeviceListItem>(std::shared_ptr<KSTopologyNode>());
    // The list's router hands such an item to this step, which ends inside its start, before any turn of the
    // main queue: the landing holds no child any more and may refresh again.
    auto landing = std::make_shared<KSDLLandingViewCoordinator>(presenter(), services());
    // Going through the landing checks that the child ended and was released synchronously,
    // leaving the list free to refresh.
    landing->showDeviceDetailsForListItem(item);
    EXPECT_TRUE(landing->childCoordinators().empty());
    EXPECT_FALSE(landing->preventDeviceListRefresh());

    // Opened directly, the step finishes with 0 during start: nothing is pushed over home and no
    // view model exists.
    open(item);
    EXPECT_EQ(result, std::optional<std::int64_t>(0));
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(step->deviceDetailsViewModel);
}

// Each case lists the rows as lines() renders them: "# " for a section header, "label | value" for
// a row, and a bare label for the icon row.
TEST_F(OlderDetailsTest, RowsOfEachKindOfNode) {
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
        // The gateway and the booster have no configuration section.
        {"Harbex",
         {"# Information", "Device type | Harbex Zenith", "IP address | 192.168.1.1",
          "External IPv4 address | 203.0.113.10"}},
        {"Skyrel", {"# Information", "Device type | Skyrel", "IP address | 192.168.1.45", "Connected to | Harbex"}},
        {"Meshel living room",
         {"# Configuration", "Name | Meshel living room", "Icon", "# Information", "Device type | Meshel",
          "IP address | 192.168.1.40", "IPv6 address | -", "MAC address | 3C:58:5D:10:20:01", "Connected to | Harbex",
          "Wi-Fi | 5 GHz"}},
    };
    // After each case the Back item must end the step with 0 and show home again before the next
    // item opens.
    for (const auto& c : cases) {
        openNode(nodeNamed(c.name));
        EXPECT_EQ(ui.title(), c.name);
        EXPECT_EQ(lines(), c.lines) << c.name;
        ASSERT_TRUE(tapBackItem()) << c.name;
        settle();
        ASSERT_EQ(result, std::optional<std::int64_t>(0)) << c.name;
        EXPECT_EQ(nav->topViewController(), home);
        result.reset();
    }
    // The details state is reported once the loop has run, and no "storyboard" UI report was
    // counted.
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails"));
    EXPECT_EQ(platform::UIReport::count("storyboard"), 0u);
}

// Rows are addressed as (section, row). In the Tablet's list, (1,0) is the IP address, (1,1) the
// IPv6 address shown as "-", and (0,0) the name.
TEST_F(OlderDetailsTest, OnlyNameAndIconRowsTakeATapAndCopyTakesTheRowsText) {
    openNode(nodeNamed("Tablet"));
    EXPECT_FALSE(ui.tapRow(1, 0));  // IP address
    ASSERT_TRUE(ui.copyRow(1, 0)) << ui.lastFailure();
    EXPECT_EQ(platform::Pasteboard::general().string(), "192.168.1.22");
    EXPECT_FALSE(ui.copyRow(1, 1));  // no IPv6 address: nothing to copy
    ASSERT_TRUE(ui.copyRow(0, 0));
    EXPECT_EQ(platform::Pasteboard::general().string(), "Tablet");
    // A range of 0 is described with the same "-" that marks an absent value.
    EXPECT_EQ(KSDLDeviceDetailsViewModel::wlanRangeDescriptionForRange(0), "-");
}

// A zero-width space goes after every colon so the address can break there. "fe80::1" becomes
// "fe80:", space, ":", space, "1". A text without colons stays as it is.
TEST_F(OlderDetailsTest, AnIPv6AddressWrapsAtItsColonsAndCopiesUnwrapped) {
    EXPECT_EQ(KSDLDeviceDetailsViewModel::wrapIPv6Address("fe80::1"), "fe80:\u200B:\u200B1");
    EXPECT_EQ(KSDLDeviceDetailsViewModel::wrapIPv6Address("abc"), "abc");
    // The Tablet's own dictionary gains one IPv6 entry, so only that row differs from the Tablet
    // case above.
    platform::JSON dict = nodeNamed("Tablet")->nodeDictionary();
    dict["IPv6Address"] = platform::JSON::array(
        {{{"Address", "2001:db8::22"}, {"Scope", "global"}, {"Status", "reachable"}}});
    openNode(KSTopologyNode::withDictionary(dict));
    // Index 5 counts the two headers and the Name, Icon and IP rows before it. The copy at (1,1)
    // gives back the text without the inserted spaces.
    EXPECT_EQ(lines().at(5), "IPv6 address | 2001:\u200Bdb8:\u200B:\u200B22");
    ASSERT_TRUE(ui.copyRow(1, 1));
    EXPECT_EQ(platform::Pasteboard::general().string(), "2001:db8::22");
}

// The node is built locally and only given to the step, which then finds nothing for it at
// refresh.
TEST_F(OlderDetailsTest, ANodeThatDisappearsEndsThroughTheConnectionLostOverlayWithOne) {
    auto ghost = KSTopologyNode::withDictionary({{"Key", "AA:BB:CC:DD:EE:FF"}, {"Name", "Gone phone"}, {"Active", true}});
    openNode(ghost);
    EXPECT_EQ(ui.title(), "Gone phone");
    // After 3 s plus a 0.5 s settle the overlay is still absent; half a second more brings it up.
    env.fastForwardBy(3.0);  // 4 s after the screen appeared
    settle(0.5);
    EXPECT_FALSE(ui.find("OK").has_value());
    env.fastForwardBy(0.5);
    settle();
    ASSERT_TRUE(ui.find("OK").has_value());
    EXPECT_TRUE(hasText("Connection lost"));
    EXPECT_TRUE(step->isConnectionLostShown());
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ConnectionLost"));
    // No further refresh while the overlay is up.
    const auto requests = sim.requestLog().size();
    // Twenty more seconds with no new request shows that refreshing stops under the overlay. The
    // step does not end until OK is tapped.
    env.fastForwardBy(20.0);
    settle();
    EXPECT_EQ(sim.requestLog().size(), requests);
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(ui.tapButton("OK"));
    settle();
    EXPECT_EQ(result, std::optional<std::int64_t>(1));
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/ConnectionLost/OK"));
}

// A server error on the topology call ends the same way as a vanished node: overlay first, then 1
// on OK. runUntilAdvancing moves time until the OK button appears, within a limit of 60.
TEST_F(OlderDetailsTest, AFailedRefreshAlsoRaisesTheOverlay) {
    openNode(nodeNamed("Tablet"));
    sim.injectFault(gatewaysim::Fault::httpStatus(500, 10).on("Devices.Device.HGW:topology"));
    env.runUntilAdvancing([&] { return ui.find("OK").has_value(); }, 60);
    settle();
    ASSERT_TRUE(ui.tapButton("OK"));
    settle();
    EXPECT_EQ(result, std::optional<std::int64_t>(1));
}

// The Name row opens the rename step as a child. After Done the details show the new title and
// row, drop the child and schedule refreshing again. The refresh 5 s later still shows the new
// name, and the gateway's topology holds it under that name.
TEST_F(OlderDetailsTest, RenameChangesTitleAndRowAndTheNextRefreshKeepsIt) {
    openNode(nodeNamed("Tablet"));
    ASSERT_TRUE(ui.tapRowWithText("Name")) << ui.lastFailure();
    settle();
    EXPECT_EQ(ui.title(), "Name");
    EXPECT_FALSE(model()->isRefreshScheduled());  // the details do not refresh under the rename step
    ASSERT_TRUE(ui.clearText(KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.typeText("Tablet-2", KSRenameViewController::kNameFieldId));
    ASSERT_TRUE(ui.tapBarItem("Done"));
    settle(3);
    EXPECT_EQ(ui.title(), "Tablet-2");
    EXPECT_EQ(lines().at(1), "Name | Tablet-2");
    EXPECT_TRUE(step->childCoordinators().empty());
    EXPECT_TRUE(model()->isRefreshScheduled());
    env.fastForwardBy(5.0);
    settle(2);
    EXPECT_EQ(model()->deviceName, "Tablet-2");
    EXPECT_EQ(ui.title(), "Tablet-2");
    EXPECT_EQ(nodeNamed("Tablet-2")->name(), std::optional<std::string>("Tablet-2"));
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/ChangeName"));
    EXPECT_FALSE(result.has_value());
}

// On opening, the carousel selects the node's current icon, centered horizontally, and offers one
// item per device type in the cache. The pending scroll flag is already cleared.
TEST_F(OlderDetailsTest, TheCarouselSelectsTheCurrentIconAndStoresAnotherAtOnce) {
    auto tablet = nodeNamed("Tablet");
    openNode(tablet);
    auto collection = carousel();
    ASSERT_TRUE(collection);
    const auto current = indexOf(tablet->iconDeviceType().value_or(""));
    ASSERT_EQ(collection->indexPathsForSelectedItems(), std::vector<platform::IndexPath>{platform::IndexPath::forItem(current, 0)});
    EXPECT_EQ(collection->lastScrollPosition(), platform::CollectionViewScrollPosition::CenteredHorizontally);
    EXPECT_EQ(collection->numberOfItems(0), static_cast<std::int64_t>(services()->deviceIconsCache()->deviceTypes().size()));
    EXPECT_FALSE(model()->scrollToSelectedIcon);

    // The log is cleared so only calls caused by the selection are counted; the ASSERT_NE makes
    // sure the selection is a real change.
    sim.clearRequestLog();
    const auto printer = indexOf("printer");
    ASSERT_NE(printer, current);
    ASSERT_TRUE(collection->userSelectItem(platform::IndexPath::forItem(printer, 0)));
    // Running only what is due, without moving time, shows refreshing is stopped as soon as the
    // change begins.
    env.runUntilIdle();
    EXPECT_FALSE(model()->isRefreshScheduled());  // stopped while the change runs
    settle(0.5);
    EXPECT_TRUE(step->activityViewController != nullptr);
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeIcon/ChangingIcon"));
    // Once the change has run, the activity screen is gone and the new type is in the model, the
    // icon view model and the gateway. Exactly one set call was sent and refreshing is scheduled
    // again. The analytics action carries the cache's name for that index.
    settle(4);
    EXPECT_FALSE(step->activityViewController);
    EXPECT_EQ(model()->deviceType, std::optional<std::string>("printer"));
    EXPECT_EQ(model()->iconViewModel()->currentDeviceType(), std::optional<std::string>("printer"));
    EXPECT_EQ(calls("Devices.Device.", ":set"), 1);
    EXPECT_TRUE(model()->isRefreshScheduled());
    EXPECT_EQ(nodeNamed("Tablet")->iconDeviceType(), std::optional<std::string>("printer"));
    auto name = services()->deviceIconsCache()->analyticsDeviceTypeByIndex(static_cast<std::uint64_t>(printer));
    ASSERT_TRUE(name);
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/" + *name));

    // Pressing the selected icon again stores nothing.
    sim.clearRequestLog();
    // Pressing the item that is already selected sends no set call.
    model()->iconViewModel()->itemDidPress(*collection, printer);
    settle();
    EXPECT_EQ(calls("Devices.Device.", ":set"), 0);
    EXPECT_FALSE(result.has_value());
}

TEST_F(OlderDetailsTest, ACarouselFailureOffersCancelBackToTheCurrentIconAndTryAgain) {
    auto tablet = nodeNamed("Tablet");
    openNode(tablet);
    auto collection = carousel();
    ASSERT_TRUE(collection);
    const auto current = indexOf(tablet->iconDeviceType().value_or(""));
    // The fault targets only this node's set call, so topology refreshes keep working meanwhile.
    sim.injectFault(gatewaysim::Fault::httpStatus(500, 10).on("Devices.Device." + *tablet->key() + ":set"));
    ASSERT_TRUE(collection->userSelectItem(platform::IndexPath::forItem(indexOf("printer"), 0)));
    env.runUntilAdvancing([&] { return ui.find("Try again").has_value(); }, 60);
    settle();
    EXPECT_TRUE(ui.find("Open settings").has_value());
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeIcon/ChangingIconConnectionError"));
    // Cancel puts the carousel selection, selectedIndex and deviceType back to the node's stored
    // icon. The carousel is looked up again, so the check reads whatever cell the table now shows.
    ASSERT_TRUE(ui.tapButton("Cancel"));
    settle();
    EXPECT_EQ(model()->iconViewModel()->selectedIndex, static_cast<std::uint64_t>(current));
    collection = carousel();
    ASSERT_TRUE(collection);
    EXPECT_EQ(collection->indexPathsForSelectedItems(), std::vector<platform::IndexPath>{platform::IndexPath::forItem(current, 0)});
    EXPECT_EQ(model()->deviceType, tablet->iconDeviceType());

    // The fault is still active for the second attempt; it is cleared only after the overlay is
    // up, so Try again is the call that succeeds.
    ASSERT_TRUE(collection->userSelectItem(platform::IndexPath::forItem(indexOf("printer"), 0)));
    env.runUntilAdvancing([&] { return ui.find("Try again").has_value(); }, 60);
    settle();
    sim.clearFaults();
    ASSERT_TRUE(ui.tapButton("Try again"));
    settle(5);
    EXPECT_EQ(model()->deviceType, std::optional<std::string>("printer"));
    EXPECT_EQ(nodeNamed("Tablet")->iconDeviceType(), std::optional<std::string>("printer"));
    EXPECT_FALSE(result.has_value());
}

TEST_F(OlderDetailsTest, TheIconRowOpensTheIconStepAndItsChoiceMovesTheCarousel) {
    openNode(nodeNamed("Tablet"));
    // Row (0,1) is the icon row. Tapping it pushes the Icon step as the only child; choosing an
    // item there closes it.
    ASSERT_TRUE(ui.tapRow(0, 1)) << ui.lastFailure();
    settle();
    EXPECT_EQ(ui.title(), "Icon");
    ASSERT_EQ(step->childCoordinators().size(), 1u);
    ASSERT_TRUE(ui.tapItem(0, indexOf("printer")));
    settle(5);
    EXPECT_EQ(ui.title(), "Tablet");
    EXPECT_TRUE(step->childCoordinators().empty());
    EXPECT_EQ(model()->deviceType, std::optional<std::string>("printer"));
    // The choice from the icon step updates the carousel's selected index and scrolls it to that
    // item.
    EXPECT_EQ(model()->iconViewModel()->selectedIndex, static_cast<std::uint64_t>(indexOf("printer")));
    auto collection = carousel();
    ASSERT_TRUE(collection);
    EXPECT_EQ(collection->lastScrolledItem(), std::optional<platform::IndexPath>(platform::IndexPath::forItem(indexOf("printer"), 0)));
    EXPECT_TRUE(reported("action DeviceList/DeviceDetails/ChangeIcon"));
}

// Swipe back ends with 0, like the Back item, and leaves no refresh scheduled.
TEST_F(OlderDetailsTest, SwipeBackEndsWithZero) {
    openNode(nodeNamed("Tablet"));
    ASSERT_TRUE(ui.swipeBack(true));
    settle();
    EXPECT_EQ(result, std::optional<std::int64_t>(0));
    EXPECT_FALSE(model()->isRefreshScheduled());
}

// Without a public IP the row shows only its label, and copying it still succeeds but places an
// empty string. The pasteboard is first set to "before", so a copy that put nothing there would
// show.
TEST_F(OlderDetailsTest, TheVPNClientScreen) {
    struct Case {
        std::optional<std::string> publicIP;
        Lines lines;
        std::string copied;
    };
    const Case cases[] = {
        {std::string("198.51.100.7"), {"# Information", "User name | alice", "IP address | 198.51.100.7"}, "198.51.100.7"},
        {std::nullopt, {"# Information", "User name | alice", "IP address"}, ""},
    };
    for (const auto& c : cases) {
        open(std::make_shared<KSDeviceListItem>(std::make_shared<KSVPNNode>("vpn-1", "alice", c.publicIP)));
        EXPECT_EQ(ui.title(), "alice");
        EXPECT_EQ(lines(), c.lines);
        platform::Pasteboard::general().setString("before");
        ASSERT_TRUE(ui.copyRow(0, 0));
        EXPECT_EQ(platform::Pasteboard::general().string(), "alice");
        ASSERT_TRUE(ui.copyRow(0, 1));
        EXPECT_EQ(platform::Pasteboard::general().string(), c.copied);
        // VPN rows take no tap.
        EXPECT_FALSE(ui.tapRow(0, 0));
        ASSERT_TRUE(tapBackItem());
        settle();
        EXPECT_EQ(result, std::optional<std::int64_t>(0));
        EXPECT_EQ(nav->topViewController(), home);
        result.reset();
    }
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails"));
}

}  // namespace
