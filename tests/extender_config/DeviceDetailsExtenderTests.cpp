// The device list's details of an extender: an inactive extender shows the offline-extender content, whose
// unpairing ends the details with 2 and reloads the list; the LED behaviour row opens its screen.
#include "flows/DetailsTestSupport.h"

#include <algorithm>

#include "flows/device_list/details/KSDeviceDetailsViewCoordinator.h"
#include "flows/extender_config/details/KSMZLEDBehaviourViewController.h"
#include "flows/extender_config/details/KSMZOfflineNodeViewController.h"
#include "ui/KSViewControllerExtensions.h"

using namespace kestrune;

namespace {

constexpr const char* kLivingRoom = "3C:58:5D:10:20:01";

class DeviceDetailsExtenderTest : public details::DetailsFixture {
public:
    void setActive(const std::string& key, bool active) {
        sim.updateHome([&](nlohmann::json& document) {
            std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
                if (node.value("Key", std::string()) == key) node["Active"] = active;
                if (node.contains("Children"))
                    for (auto& child : node["Children"]) walk(child);
            };
            walk(document["topology"]);
        });
    }
    std::size_t calls(const std::string& part) const {
        std::size_t count = 0;
        for (const auto& r : sim.requestLog())
            if (r.callName.find(part) != std::string::npos) ++count;
        return count;
    }
    std::shared_ptr<KSDeviceDetailsViewCoordinator> detailsStep() const {
        auto r = root();
        if (!r) return nullptr;
        for (const auto& child : r->childCoordinators())
            if (auto d = std::dynamic_pointer_cast<KSDeviceDetailsViewCoordinator>(child)) return d;
        return nullptr;
    }
    /// Opens the list and the details of the row showing `name`.
    void openDetails(const std::string& name) {
        launch();
        ASSERT_TRUE(waitFor<KSDeviceListViewController>());
        settle();
        ASSERT_TRUE(ui.tapRowWithText(name)) << ui.lastFailure() << "\n" << screen();
        settle();
        ASSERT_TRUE(detailsStep());
    }
    bool showsOffline() const {
        auto step = detailsStep();
        return step && std::dynamic_pointer_cast<KSMZOfflineNodeViewController>(step->currentContentViewController.lock());
    }
};

TEST_F(DeviceDetailsExtenderTest, InactiveExtenderShowsTheOfflineContentAndUnpairingReloadsTheList) {
    setActive(kLivingRoom, false);
    openDetails("Meshel living room");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(showsOffline()) << screen();
    EXPECT_TRUE(hasText("This Meshel is offline")) << screen();

    // Refused: nothing sent, polling goes on.
    ASSERT_TRUE(ui.tapButton("Remove this Meshel"));
    settle();
    ASSERT_TRUE(ui.tapButton("Cancel")) << screen();
    settle();
    EXPECT_EQ(calls(".SSW:unpair"), 0u);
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
    ASSERT_TRUE(waitFor<KSDeviceListViewController>());
    settle();
    EXPECT_FALSE(hasText("Meshel living room")) << screen();
    EXPECT_TRUE(hasText("Meshel office"));
}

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

}  // namespace
