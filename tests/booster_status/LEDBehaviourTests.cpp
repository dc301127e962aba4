// The booster LED behaviour screen opened from the status table: modal over the landing, Done enabled and Back
// disabled, its fixed texts (five states per light, some with a bulleted tip), the analytics state the opener
// chose, the landing's check held while it is up, and the table's refresh paused under it.
#include "StatusTestSupport.h"
#include "flows/booster/status/KSHXLEDBehaviourViewController.h"
#include "flows/booster/status/KSHXLEDBehaviourViewCoordinator.h"
#include "platform/ui/Application.h"
#include "platform/foundation/NotificationCenter.h"
#include "ui/KSCommonViewControllersFactory.h"
#include "ui/KSViewPresenterFactory.h"

using namespace kestrune;
using namespace booster;

namespace {

using LEDBehaviourTest = StatusFixture;

std::string text(const char* key) { return KSCommonViewControllersFactory::localizedString(key); }

/// The LED behaviour screen among the visible screen and its children.
std::shared_ptr<KSHXLEDBehaviourViewController> findLEDScreen(const std::shared_ptr<platform::ViewController>& vc) {
    if (!vc) return nullptr;
    if (auto led = std::dynamic_pointer_cast<KSHXLEDBehaviourViewController>(vc)) return led;
    for (const auto& child : vc->childViewControllers())
        if (auto led = findLEDScreen(child)) return led;
    return nullptr;
}

std::shared_ptr<KSHXLEDBehaviourViewController> visibleLEDScreen(const platform::UIDriver& ui) {
    return findLEDScreen(ui.visibleScreen());
}

std::optional<platform::UIElement> barItem(const platform::UIDriver& ui, const std::string& title) {
    for (const auto& item : ui.barItems())
        if (item.text == title) return item;
    return std::nullopt;
}

TEST_F(LEDBehaviourTest, OpensModallyFromTheStatusTableAndDoneClosesIt) {
    launchToStatusTable();
    const auto screen = table();
    ASSERT_TRUE(ui.tapButton("What the Skyrel's lights mean")) << ui.lastFailure();
    EXPECT_TRUE(root()->preventConfigurationCheck());
    settle();
    EXPECT_EQ(ui.title(), "The Skyrel's lights");
    auto led = visibleLEDScreen(ui);
    ASSERT_TRUE(led);
    ASSERT_TRUE(led->navigationController());
    EXPECT_EQ(led->navigationController()->presentingViewController(), nav);
    ASSERT_TRUE(barItem(ui, "Done"));
    ASSERT_TRUE(barItem(ui, "Back"));
    EXPECT_TRUE(barItem(ui, "Done")->enabled);
    EXPECT_FALSE(barItem(ui, "Back")->enabled);
    EXPECT_FALSE(ui.swipeBack(true));

    // Under it the landing is out of view: the table does not poll and nothing starts a check.
    sim.clearRequestLog();
    platform::NotificationCenter::defaultCenter().post(platform::Application::kDidBecomeActiveNotification);
    env.fastForwardBy(12.0);
    EXPECT_TRUE(callNames().empty());

    ASSERT_TRUE(ui.tapBarItem("Done"));
    env.fastForwardBy(0.1);
    EXPECT_TRUE(root()->preventConfigurationCheck());  // lifted only once the screen has gone
    settle();
    EXPECT_FALSE(root()->preventConfigurationCheck());
    EXPECT_TRUE(root()->childCoordinators().empty());
    EXPECT_EQ(ui.title(), "Skyrel booster");
    EXPECT_EQ(table(), screen);
    env.fastForwardBy(5.0);
    env.runUntilIdle();
    EXPECT_EQ(callNames(), refreshCalls());
    EXPECT_EQ(recorder->events,
              Lines({"state SkyrelStatus", "action SkyrelStatus/LedBehaviour", "state SkyrelLEDBehaviour",
                     "action SkyrelLEDBehaviour/Done", "state SkyrelStatus"}));
}

// The fixed texts: the same left header over both lists, different right headers; LTE states 3 to 5 and
// Wi-Fi states 4 and 5 read their state, a line break and one bulleted tip; the others only their state.
TEST_F(LEDBehaviourTest, EachLightStateShowsItsTextAndItsTip) {
    launchToStatusTable();
    ASSERT_TRUE(ui.tapButton("What the Skyrel's lights mean"));
    settle();
    auto led = visibleLEDScreen(ui);
    ASSERT_TRUE(led);
    EXPECT_EQ(led->topHeaderLeftLabel()->text(), text("boosterLEDBehaviourSkyrel"));
    EXPECT_EQ(led->bottomHeaderLeftLabel()->text(), text("boosterLEDBehaviourSkyrel"));
    EXPECT_EQ(led->topHeaderRightLabel()->text(), std::optional<std::string>("Mobile network"));
    EXPECT_EQ(led->bottomHeaderRightLabel()->text(), std::optional<std::string>("Link to the Harbex"));

    const std::vector<std::string> expected = {
        "Green: connected to the mobile network, good signal.",
        "Green, blinking: connecting to the mobile network.",
        "Orange: connected to the mobile network, weak signal.\n\u2022\tPlace your Skyrel closer to a window.",
        "Red: no mobile network.\n\u2022\tTry another window, on another side of your home.",
        "Off: the Skyrel has no power.\n\u2022\tCheck that the Skyrel is plugged in.",
        "Green: connected to your Harbex, good link.",
        "Green, blinking: pairing with your Harbex.",
        "Blue: connected to your Harbex by cable.",
        "Orange: connected to your Harbex, weak link.\n\u2022\tMove your Skyrel closer to your Harbex.",
        "Red: not connected to your Harbex.\n\u2022\tRestart the pairing, or connect your Skyrel with a cable.",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto label = led->stateLabel(i);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->accessibilityIdentifier(), KSHXLEDBehaviourViewController::lightStates()[i].label);
        EXPECT_EQ(label->displayedText(), expected[i]) << i;
        // The state's first words are in the bold face.
        auto attributed = label->attributedText();
        ASSERT_TRUE(attributed);
        EXPECT_TRUE(attributed->attributesAt(0).font && attributed->attributesAt(0).font->bold) << i;
    }
}

// The coordinator closes through its presenter only once, and calls finishFlow after the screen has gone.
TEST_F(LEDBehaviourTest, APushedScreenGoesBackOnceWithoutReportingAnAction) {
    auto presenter = KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav);
    auto led = std::make_shared<KSHXLEDBehaviourViewCoordinator>(presenter, "Somewhere/LedBehaviour");
    int finished = 0;
    led->finishFlow = [&] { ++finished; };
    led->start();
    settle();
    EXPECT_EQ(ui.title(), "The Skyrel's lights");
    EXPECT_FALSE(barItem(ui, "Done")->enabled);
    EXPECT_TRUE(barItem(ui, "Back")->enabled);
    EXPECT_FALSE(ui.swipeBack(true));  // no swipe-back callback: the gesture does not begin
    ASSERT_TRUE(ui.tapBarItem("Back"));
    led->wizardNavigationBackDidPress();  // a second close while the first runs
    EXPECT_EQ(finished, 0);
    settle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_EQ(recorder->events, Lines({"state Somewhere/LedBehaviour"}));
}

}  // namespace
