// The booster LED behaviour opened from the device list's details of the booster: pushed on the device list's
// navigation controller, Back enabled and Done disabled, the analytics state of the device details, and back
// to the details.
#include "flows/DeviceListTestSupport.h"
#include "flows/booster/status/KSHXLEDBehaviourViewCoordinator.h"
#include "flows/device_list/KSDLLandingViewCoordinator.h"
#include "flows/device_list/KSDeviceListViewController.h"
#include "flows/device_list/details/KSDeviceDetailsViewCoordinator.h"
#include "platform/ui/TransitionCoordinator.h"

using namespace kestrune;

namespace {

using LEDBehaviourDetailsTest = devicelist::DeviceListFixture;

std::shared_ptr<KSDeviceDetailsViewCoordinator> detailsStep(const std::shared_ptr<KSDLLandingViewCoordinator>& root) {
    std::function<std::shared_ptr<KSDeviceDetailsViewCoordinator>(const std::shared_ptr<KSCoordinator>&)> find =
        [&](const std::shared_ptr<KSCoordinator>& c) -> std::shared_ptr<KSDeviceDetailsViewCoordinator> {
        if (auto d = std::dynamic_pointer_cast<KSDeviceDetailsViewCoordinator>(c)) return d;
        if (auto b = std::dynamic_pointer_cast<KSBaseCoordinator>(c))
            for (const auto& child : b->childCoordinators())
                if (auto d = find(child)) return d;
        return nullptr;
    };
    return find(root);
}

std::optional<platform::UIElement> barItem(const platform::UIDriver& ui, const std::string& title) {
    for (const auto& item : ui.barItems())
        if (item.text == title && item.kind == platform::UIElement::Kind::BarItem) return item;
    return std::nullopt;
}

TEST_F(LEDBehaviourDetailsTest, TheBoostersDetailsPushTheLEDBehaviourWithTheirAnalyticsState) {
    launch();
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    env.fastForwardBy(1.0);
    ASSERT_TRUE(ui.tapRowWithText("Skyrel")) << ui.lastFailure();
    env.fastForwardBy(platform::kNavigationTransitionDuration + 0.1);
    EXPECT_EQ(ui.title(), "Skyrel");
    auto details = detailsStep(root());
    ASSERT_TRUE(details);
    const auto detailsScreen = nav->topViewController();

    ASSERT_TRUE(ui.tapRowWithText("What the lights mean")) << ui.lastFailure();
    env.fastForwardBy(platform::kNavigationTransitionDuration + 0.1);
    EXPECT_EQ(ui.title(), "The Skyrel's lights");
    EXPECT_EQ(nav->viewControllers().size(), 4u);  // host, list, details, LED behaviour
    ASSERT_EQ(details->childCoordinators().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<KSHXLEDBehaviourViewCoordinator>(details->childCoordinators().front()));
    ASSERT_TRUE(barItem(ui, "Back"));
    ASSERT_TRUE(barItem(ui, "Done"));
    EXPECT_TRUE(barItem(ui, "Back")->enabled);
    EXPECT_FALSE(barItem(ui, "Done")->enabled);
    EXPECT_FALSE(ui.tapBarItem("Done"));
    EXPECT_FALSE(ui.swipeBack(true));

    ASSERT_TRUE(ui.tap(barItem(ui, "Back")->number));
    env.fastForwardBy(platform::kNavigationTransitionDuration + 0.1);
    EXPECT_EQ(nav->topViewController(), detailsScreen);
    EXPECT_TRUE(details->childCoordinators().empty());

    std::vector<std::string> led;
    for (const auto& e : recorder->events)
        if (e.find("LedBehaviour") != std::string::npos) led.push_back(e);
    EXPECT_EQ(led, std::vector<std::string>({"action DeviceList/DeviceDetails/LedBehaviour",
                                             "state DeviceList/DeviceDetails/LedBehaviour"}));
}

}  // namespace
