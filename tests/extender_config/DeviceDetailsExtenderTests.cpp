// The device list's details of an extender: an inactive extender shows the offline-extender content, whose
// unpairing ends the details with 2 and reloads the list; the LED behaviour row opens its screen.
#include "flows/DetailsTestSupport.h"

#include <algorithm>

#include "flows/device_list/details/KSDLDeviceDetailsViewCoordinator.h"
#include "flows/device_list/details/KSDeviceDetailsViewCoordinator.h"
#include "flows/extender_config/details/KSMZLEDBehaviourViewController.h"
#include "flows/extender_config/details/KSMZOfflineNodeViewController.h"
#include "ui/KSViewControllerExtensions.h"

using namespace kestrune;

namespace {

constexpr const char* kLivingRoom = "3C:58:5D:10:20:01";

// Adds helpers over details::DetailsFixture. They edit the simulated home's topology, count logged
// calls by part of their name, find the details coordinator among the root's children, and wrap
// its finishFlow so each test can check the result the details ended with.
class DeviceDetailsExtenderTest : public details::DetailsFixture {
public:
    // Walks the whole tree from document["topology"], at any depth, and sets "Active" on every
    // node whose "Key" equals key. A node without "Key" reads as an empty string, so it never
    // matches a real key, and a key found nowhere leaves the document unchanged.
    void setActive(const std::string& key, bool active) {
        sim.updateHome([&](nlohmann::json& document) {
            // The walk is held in a std::function captured by reference so that the lambda can
            // call itself on each child.
            std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
                if (node.value("Key", std::string()) == key) node["Active"] = active;
                if (node.contains("Children"))
                    for (auto& child : node["Children"]) walk(child);
            };
            walk(document["topology"]);
        });
    }
    // Matches a substring, so ".SSW:unpair" counts unpair calls for any node. It counts over the
    // whole request log, which is why tests take a count first and compare later counts against
    // it.
    std::size_t calls(const std::string& part) const {
        std::size_t count = 0;
        for (const auto& r : sim.requestLog())
            if (r.callName.find(part) != std::string::npos) ++count;
        return count;
    }
    // Returns the first child of the root that is a KSDeviceDetailsViewCoordinator. It returns
    // null when there is no root or no such child, and the tests read that null as "the details
    // have ended".
    std::shared_ptr<KSDeviceDetailsViewCoordinator> detailsStep() const {
        auto r = root();
        if (!r) return nullptr;
        for (const auto& child : r->childCoordinators())
            if (auto d = std::dynamic_pointer_cast<KSDeviceDetailsViewCoordinator>(child)) return d;
        return nullptr;
    }
    /// Opens the list and the details of the row showing `name`.
    void openDetails(const std::string& name) {
        // An ASSERT here only returns from this helper, so each caller checks HasFatalFailure()
        // right after calling it.
        launch();
        ASSERT_TRUE(waitFor<KSDeviceListViewController>());
        settle();
        ASSERT_TRUE(ui.tapRowWithText(name)) << ui.lastFailure() << "\n" << screen();
        settle();
        ASSERT_TRUE(detailsStep());
    }
    /// Gives the node with `key` another name on the gateway.
    void renameOnGateway(const std::string& key, const std::string& name) {
        sim.updateHome([&](nlohmann::json& document) {
            std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
                if (node.value("Key", std::string()) == key) node["Name"] = name;
                if (node.contains("Children"))
                    for (auto& child : node["Children"]) walk(child);
            };
            walk(document["topology"]);
        });
    }
    /// Records each result the details end with, and the landing's state once it took the result in.
    void recordResults() {
        // Must be called once the details are open, which the assert below checks, and before
        // whatever ends them. Otherwise the result would go to the original handler unseen.
        auto step = detailsStep();
        ASSERT_TRUE(step);
        // The wrapper keeps the current handler by value and forwards each result to it. It
        // records the result first and reads the landing state only after forwarding, so
        // landingStateAfter is the state that handler left behind.
        auto list = step->finishFlow;
        step->finishFlow = [this, list](std::uint64_t result) {
            results.push_back(result);
            list(result);
            // Falls back to KSDLLandingStateInitial when there is no landing or no view model, so
            // a missing landing can't pass for Loading.
            landingStateAfter = landing() && landing()->viewModel ? landing()->viewModel->state() : KSDLLandingStateInitial;
        };
    }
    // Every result passed to finishFlow, in order. The tests expect exactly one entry, which shows
    // the details ended once.
    std::vector<std::uint64_t> results;
    KSDLLandingState landingStateAfter = KSDLLandingStateInitial;

    // True only while the details exist and their current content, taken from a weak pointer, is
    // the offline-node controller. Content that has already been released reads as false.
    bool showsOffline() const {
        auto step = detailsStep();
        return step && std::dynamic_pointer_cast<KSMZOfflineNodeViewController>(step->currentContentViewController.lock());
    }
};

// Takes the extender offline before the details open, so the offline content appears at once. The
// test then refuses one unpair and confirms a second.
TEST_F(DeviceDetailsExtenderTest, InactiveExtenderShowsTheOfflineContentAndUnpairingReloadsTheList) {
    setActive(kLivingRoom, false);
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(showsOffline()) << screen();
    EXPECT_TRUE(hasText("This Meshel is offline")) << screen();
    recordResults();

    // Refused: nothing sent, polling goes on.
    ASSERT_TRUE(ui.tapButton("Remove this Meshel"));
    settle();
    ASSERT_TRUE(ui.tapButton("Cancel")) << screen();
    settle();
    EXPECT_EQ(calls(".SSW:unpair"), 0u);
    // Takes a snapshot of the poll count; a higher count 5 s later shows that refusing the unpair
    // did not stop the polling.
    const auto polls = calls("Devices.Device.HGW:topology");
    env.fastForwardBy(5.0);
    EXPECT_GT(calls("Devices.Device.HGW:topology"), polls);

    // Confirmed: the extender is unpaired, the details end with 2 and the list reloads in full.
    ASSERT_TRUE(ui.tapButton("Remove this Meshel"));
    settle();
    ASSERT_TRUE(ui.tapButton("Remove")) << screen();
    settle();
    EXPECT_EQ(calls(".SSW:unpair"), 1u);
    EXPECT_FALSE(detailsStep());
    EXPECT_EQ(results, (std::vector<std::uint64_t>{KSDeviceDetailsResultUnpaired}));
    EXPECT_EQ(landingStateAfter, KSDLLandingStateLoading) << "a full reload, not the list's silent refresh";
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    settle();
    EXPECT_FALSE(hasText("Meshel living room")) << screen();
    EXPECT_TRUE(hasText("Meshel office"));
}

// Each 5 s wait is expected to include a topology poll that picks up the changed Active flag. The
// details then switch their content both ways without being reopened.
TEST_F(DeviceDetailsExtenderTest, ExtenderGoingOfflineWhileShownSwitchesToTheOfflineContent) {
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    EXPECT_FALSE(showsOffline());
    setActive(kLivingRoom, false);
    env.fastForwardBy(5.0);
    EXPECT_TRUE(showsOffline()) << screen();
    setActive(kLivingRoom, true);
    env.fastForwardBy(5.0);
    EXPECT_FALSE(showsOffline());
}

// Checks two of the LED state labels by index and the analytics state that was recorded. Going
// back must also leave the details coordinator with no child, which shows the LED screen's step
// was removed.
TEST_F(DeviceDetailsExtenderTest, LEDBehaviourRowOpensItsScreen) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui.tapRowWithText("What the lights mean")) << screen();
    settle();
    const auto found = ks_childViewControllersOfType<KSMZLEDBehaviourViewController>(ui.visibleScreen());
    ASSERT_EQ(found.size(), 1u) << screen();
    const auto& led = found.front();
    EXPECT_EQ(ui.title(), "Meshel light");
    EXPECT_EQ(led->ledStateLabel(1)->displayedText(), "Steady white: your Meshel works well.");
    EXPECT_EQ(led->ledStateLabel(6)->displayedText(),
              "Red: your Meshel has a problem.\n\u2022\tUnplug your Meshel and plug it in again.\n\u2022\tWait two "
              "minutes.\n\u2022\tIf the light stays red, reset your Meshel.");
    EXPECT_NE(std::find(recorder->events.begin(), recorder->events.end(), "state DeviceList/DeviceDetails/LedBehaviour"),
              recorder->events.end());
    ASSERT_TRUE(ui.tapBarItem("Back"));
    settle();
    EXPECT_EQ(ui.title(), "Meshel office");
    EXPECT_EQ(detailsStep()->childCoordinators().size(), 0u);
}

// Back starts the hide: a poll answered meanwhile (the node gone, or the poll failing) shows nothing over the
// device list, and the details end once, with 0.
struct LatePoll {
    const char* name;
    const char* row;
    /// Arranges the answer and moves the clock to 0.2 s before it comes.
    std::function<void(DeviceDetailsExtenderTest&)> arrange;
};
void PrintTo(const LatePoll& c, std::ostream* os) { *os << c.name; }

class DeviceDetailsBackTest : public DeviceDetailsExtenderTest, public ::testing::WithParamInterface<LatePoll> {};

// recordResults runs before arrange so the single Closed result from Back is caught. settle(2.0)
// then lets the late answer arrive and the hide finish.
TEST_P(DeviceDetailsBackTest, APollAnsweredDuringTheHideShowsNothing) {
    openDetails(GetParam().row);
    if (HasFatalFailure()) return;
    recordResults();
    GetParam().arrange(*this);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tapBackItem()) << ui.lastFailure();
    settle(2.0);
    EXPECT_FALSE(hasText("Connection lost")) << screen();
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(results, (std::vector<std::uint64_t>{KSDeviceDetailsResultClosed}));
    EXPECT_FALSE(detailsStep());
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the host's screen and the device list";
    // The list works: another row opens its details.
    ASSERT_TRUE(ui.tapRowWithText("Tablet")) << ui.lastFailure() << "\n" << screen();
    settle();
    EXPECT_TRUE(detailsStep());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceDetailsBackTest,
    ::testing::Values(
        LatePoll{"ExtenderLeftTheTopology", "Meshel office",
                 [](DeviceDetailsExtenderTest& t) {
                     // The topology answer is held for 1.0 s. Once it is held, 0.8 s pass, so it
                     // arrives 1.0 − 0.8 = 0.2 s after Back is tapped, with the office extender
                     // already gone from it.
                     t.sim.injectFault(gatewaysim::Fault::delay(1.0).on("Devices.Device.HGW:topology"));
                     t.sim.updateHome([](nlohmann::json& document) {
                         std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
                             if (!node.contains("Children")) return;
                             auto& children = node["Children"];
                             // erase returns the next iterator, so a removed child is not walked
                             // and a kept child is walked before the iterator moves on. Every node
                             // with this key is removed, at any depth.
                             for (auto it = children.begin(); it != children.end();) {
                                 if (it->value("Key", std::string()) == "3C:58:5D:10:20:02") it = children.erase(it);
                                 else walk(*it++);
                             }
                         };
                         walk(document["topology"]);
                     });
                     ASSERT_TRUE(t.env.runUntilAdvancing([&] { return t.sim.heldRequestCount() == 1; }, 10.0));
                     t.env.fastForwardBy(0.8);
                 }},
        LatePoll{"BoosterPollFails", "Skyrel",
                 [](DeviceDetailsExtenderTest& t) {
                     // Three tries 5 s apart: the last one fails 5 s after the second went out.
                     t.sim.injectFault(gatewaysim::Fault::httpStatus(500, 3).on("Devices.Device.HGW:topology"));
                     // Waits for two more topology calls. With tries 5 s apart, the third fails 5
                     // s after the second; moving 4.8 s on leaves that failure 0.2 s away.
                     const auto before = t.calls("Devices.Device.HGW:topology");
                     ASSERT_TRUE(t.env.runUntilAdvancing(
                         [&] { return t.calls("Devices.Device.HGW:topology") == before + 2; }, 20.0));
                     t.env.fastForwardBy(4.8);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// An unpair answered just after Back ends nothing more: the device list stays.
TEST_F(DeviceDetailsExtenderTest, AnUnpairAnsweredAfterBackLeavesTheListInPlace) {
    // The unpair is delayed 0.5 s. The test waits until it is held, moves 0.3 s on and taps Back,
    // so the answer comes 0.2 s into the hide. The result is Closed, not Unpaired, and the host
    // gets no completion.
    setActive(kLivingRoom, false);
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(showsOffline()) << screen();
    recordResults();
    sim.injectFault(gatewaysim::Fault::delay(0.5).on(std::string("Devices.Device.") + kLivingRoom + ".SSW:unpair"));
    ASSERT_TRUE(ui.tapButton("Remove this Meshel"));
    settle();
    ASSERT_TRUE(ui.tapButton("Remove")) << screen();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 2.0));
    env.fastForwardBy(0.3);
    ASSERT_TRUE(tapBackItem()) << ui.lastFailure();  // answered 0.2 s later, while the details slide away
    settle(2.0);
    EXPECT_EQ(calls(".SSW:unpair"), 1u);
    EXPECT_EQ(results, (std::vector<std::uint64_t>{KSDeviceDetailsResultClosed}));
    EXPECT_FALSE(detailsStep());
    ASSERT_TRUE(waitFor<KSDeviceListViewController>()) << screen();
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the host's screen and the device list";
    EXPECT_EQ(completions, 0);
}

// A back swipe started and abandoned, on arrival or while a poll runs, leaves details that go on polling (a new
// name on the gateway shows in the title) and whose Back still works.
struct AbandonedSwipe {
    const char* name;
    const char* row;
    const char* key;
    // When true, a 2 s delay is put on the topology poll, and the swipe starts only once that poll
    // is held, so it falls in the middle of a poll.
    bool whileAPollRuns;
};
void PrintTo(const AbandonedSwipe& c, std::ostream* os) { *os << c.name; }

class DeviceDetailsAbandonedSwipeTest : public DeviceDetailsExtenderTest,
                                        public ::testing::WithParamInterface<AbandonedSwipe> {};

// After the abandoned swipe, the same details must still be on screen and still polling. A name
// changed on the gateway has to reach the title within 7 s, and Back has to end the details
// afterwards.
TEST_P(DeviceDetailsAbandonedSwipeTest, TheDetailsGoOnPolling) {
    const auto& c = GetParam();
    openDetails(c.row);
    if (HasFatalFailure()) return;
    if (c.whileAPollRuns) {
        sim.injectFault(gatewaysim::Fault::delay(2.0).on("Devices.Device.HGW:topology"));
        ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 10.0));
    }
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    settle();
    ASSERT_TRUE(detailsStep());
    // An abandoned swipe must leave the details container as the visible screen, not the list
    // under it.
    EXPECT_EQ(ui.visibleScreen(), detailsStep()->containerViewController);
    renameOnGateway(c.key, "Renamed elsewhere");
    EXPECT_TRUE(env.runUntilAdvancing([&] { return ui.title() == "Renamed elsewhere"; }, 7.0)) << screen();
    ASSERT_TRUE(tapBackItem()) << ui.lastFailure();
    settle();
    EXPECT_FALSE(detailsStep());
    EXPECT_FALSE(hasText("Connection lost"));
}

INSTANTIATE_TEST_SUITE_P(Rows, DeviceDetailsAbandonedSwipeTest,
                         ::testing::Values(AbandonedSwipe{"ExtenderOnArrival", "Meshel office", "3C:58:5D:10:20:02", false},
                                           AbandonedSwipe{"ExtenderWhileAPollRuns", "Meshel office", "3C:58:5D:10:20:02", true},
                                           AbandonedSwipe{"BoosterOnArrival", "Skyrel", "00:1E:42:33:44:55", false},
                                           AbandonedSwipe{"BoosterWhileAPollRuns", "Skyrel", "00:1E:42:33:44:55", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The older details and the extender's LED behaviour screen after an abandoned swipe: still working.
TEST_F(DeviceDetailsExtenderTest, OlderDetailsRefreshAgainAfterAnAbandonedSwipe) {
    // Builds a KSDLDeviceDetailsViewCoordinator for the Tablet node directly from the presenter,
    // the services and a list item, with a finishFlow that does nothing. This shows that a refresh
    // is still scheduled after an abandoned swipe, and that a rename on the gateway then reaches
    // the title.
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    settle();
    const auto tablet = nodeNamed("Tablet");
    auto step = std::make_shared<KSDLDeviceDetailsViewCoordinator>(presenter(), services(),
                                                                   std::make_shared<KSDeviceListItem>(tablet));
    step->finishFlow = [](std::int64_t) {};
    step->start();
    settle();
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    settle();
    EXPECT_TRUE(step->deviceDetailsViewModel->isRefreshScheduled());
    renameOnGateway(*tablet->key(), "Renamed elsewhere");
    EXPECT_TRUE(env.runUntilAdvancing([&] { return ui.title() == "Renamed elsewhere"; }, 7.0)) << screen();
}

// The LED screen must stay after an abandoned swipe, with its step still the details' one child;
// Back must then remove that child.
TEST_F(DeviceDetailsExtenderTest, LEDBehaviourWorksAfterAnAbandonedSwipe) {
    openDetails("Meshel office");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ui.tapRowWithText("What the lights mean")) << screen();
    settle();
    ASSERT_EQ(ui.title(), "Meshel light");
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    settle();
    EXPECT_EQ(ui.title(), "Meshel light");
    EXPECT_EQ(detailsStep()->childCoordinators().size(), 1u);
    ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
    settle();
    EXPECT_EQ(ui.title(), "Meshel office");
    EXPECT_EQ(detailsStep()->childCoordinators().size(), 0u);
}

}  // namespace
