// The Wi-Fi configuration check inside the extender setup wizard, launched through the client against the typical
// home (WPS off, the two bands named differently, the 2.4 GHz name hidden): after the connection type the issues
// come one by one, then placement with the issue screens gone from the stack; Back or a swipe from an issue screen
// returns to the connection type; Stop closes the wizard; the host's cancel during the wait after a fix ends all.
#include <gtest/gtest.h>

#include "extender_setup/ExtenderTestSupport.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewController.h"
#include "flows/extender_setup/KSMeshelSetupViewController.h"
#include "ui/KSViewControllerExtensions.h"

using namespace kestrune;
using namespace extender;

namespace {

constexpr double kModal = platform::kModalTransitionDuration;
constexpr double kPush = platform::kNavigationTransitionDuration;
constexpr double kSettle = KSMZConfigurationResolverViewController::kSettleDelay;

class ConfigurationCheckWizardTest : public ExtenderFixture {
public:
    ConfigurationCheckWizardTest() : ExtenderFixture("typical-home") {}

    /// From the landing to the connection type screen.
    void openConnectionType() {
        launch();
        ASSERT_TRUE(env.runUntilAdvancing([&] { return childIs<KSMeshelSetupViewController>() || list(); }, 60));
        env.fastForwardBy(kPush);
        ASSERT_TRUE(ui.tapButton("Add a Meshel"));
        env.fastForwardBy(kModal);
        for (const char* step : {"Next", "Extend my Wi-Fi"}) tap(step);
        ASSERT_EQ(ui.title(), "Connection") << screen();
    }
    /// Taps a bottom button or a bar item, then lets answers and animated changes end (less than the 10 s wait).
    void tap(const std::string& what, double settle = 2.0) {
        ASSERT_TRUE(ui.tapButton(what) || ui.tapBarItem(what)) << what << ": " << ui.lastFailure() << "\n" << screen();
        env.runUntilIdle();
        env.fastForwardBy(settle);
    }
    std::shared_ptr<platform::NavigationController> wizardNavigation() const {
        auto l = landing();
        return l ? std::dynamic_pointer_cast<platform::NavigationController>(l->presentedViewController()) : nullptr;
    }
    /// The titles of the wizard's stack, bottom first.
    Lines wizardStack() const {
        Lines out;
        if (auto navigation = wizardNavigation())
            for (const auto& screen : navigation->viewControllers()) out.push_back(screen->navigationItem()->title().value_or("?"));
        return out;
    }
    /// The type of the issue on the top issue screen, or -1.
    int shownIssueType() const {
        auto found = ks_childViewControllersOfType<KSMZConfigurationResolverViewController>(ui.visibleScreen());
        if (found.empty() || !found.front()->viewModel) return -1;
        return static_cast<int>(found.front()->viewModel->configurationIssue()->type());
    }
    std::size_t calls(const std::string& callName) const {
        std::size_t count = 0;
        for (const auto& r : sim.requestLog())
            if (r.callName == callName) ++count;
        return count;
    }
};

TEST_F(ConfigurationCheckWizardTest, IssuesOneByOneThenPlacementWithoutTheIssueScreens) {
    openConnectionType();
    tap("By Wi-Fi");
    ASSERT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeNotActiveWPS) << screen();  // critical: first
    EXPECT_EQ(wizardStack(), (Lines{"Before you start", "Use", "Connection", "Wi-Fi settings"}));
    EXPECT_FALSE(ui.find("Skip"));
    tap("Switch on WPS");
    env.fastForwardBy(kSettle);
    env.fastForwardBy(2.0);
    ASSERT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch) << screen();
    EXPECT_EQ(wizardStack(), (Lines{"Before you start", "Use", "Connection", "Wi-Fi settings"}));  // replaced
    tap("Skip");
    ASSERT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeHidden_2_4GHz) << screen();
    tap("Skip");
    EXPECT_EQ(ui.title(), "Placement") << screen();
    EXPECT_EQ(wizardStack(), (Lines{"Before you start", "Use", "Connection", "Placement"}));
    EXPECT_EQ(calls("NMC/Wifi:setWPSEnable"), 1u);
    EXPECT_EQ(calls("NeMo/Intf/lan:setWLANConfig"), 0u);
    EXPECT_EQ(calls("NMC/Wifi:set"), 0u);  // no merge, no combined view
    // Back from placement returns to the connection type.
    tap("Back", kPush);
    EXPECT_EQ(ui.title(), "Connection");
}

struct WayBack {
    const char* name;
    bool swipe;
};
void PrintTo(const WayBack& way, std::ostream* os) { *os << way.name; }

class ConfigurationCheckWizardBackTest : public ConfigurationCheckWizardTest,
                                         public ::testing::WithParamInterface<WayBack> {};

TEST_P(ConfigurationCheckWizardBackTest, AnIssueScreenLeadsBackToTheConnectionTypeAndTheCheckRunsAgain) {
    openConnectionType();
    tap("By cable");
    ASSERT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch) << screen();
    if (GetParam().swipe) {
        ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
        env.fastForwardBy(kPush);
    } else {
        tap("Back", kPush);
    }
    EXPECT_EQ(ui.title(), "Connection") << screen();
    EXPECT_EQ(wizardStack(), (Lines{"Before you start", "Use", "Connection"}));
    const auto reads = calls("NMC/Wifi:get");
    tap("By Wi-Fi");  // the other choice: the check runs again, now rated for Wi-Fi
    EXPECT_EQ(calls("NMC/Wifi:get"), reads + 1);
    EXPECT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeNotActiveWPS);
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(Wizard, ConfigurationCheckWizardBackTest,
                         ::testing::Values(WayBack{"BackItem", false}, WayBack{"SwipeBack", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second touch right after Back (no wait) reaches nothing while the issue screen slides away: the wizard goes
// back one step only, and no stop question is asked for a screen that is leaving.
struct SecondTouch {
    const char* name;
    const char* item;
};
void PrintTo(const SecondTouch& touch, std::ostream* os) { *os << touch.name; }

class ConfigurationCheckWizardDoubleTouchTest : public ConfigurationCheckWizardTest,
                                                public ::testing::WithParamInterface<SecondTouch> {};

TEST_P(ConfigurationCheckWizardDoubleTouchTest, BackThenAnotherTouchGoesBackOneStep) {
    openConnectionType();
    tap("By Wi-Fi");
    ASSERT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeNotActiveWPS) << screen();
    ASSERT_TRUE(ui.tapBarItem("Back")) << ui.lastFailure();
    EXPECT_FALSE(ui.tapBarItem(GetParam().item));
    EXPECT_EQ(ui.lastFailure(), "touches are ignored");
    env.fastForwardBy(2.0);
    EXPECT_EQ(ui.title(), "Connection") << screen();
    EXPECT_EQ(wizardStack(), (Lines{"Before you start", "Use", "Connection"}));
    EXPECT_FALSE(wizardNavigation()->presentedViewController());
    EXPECT_FALSE(hasText("Do you want to stop the installation?"));
    // The connection type works: the check runs again.
    tap("By Wi-Fi");
    EXPECT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeNotActiveWPS) << screen();
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(Wizard, ConfigurationCheckWizardDoubleTouchTest,
                         ::testing::Values(SecondTouch{"BackBack", "Back"}, SecondTouch{"BackCancel", "Cancel"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A back swipe abandoned on an issue screen leaves it working: the fix goes out and the check runs again.
TEST_F(ConfigurationCheckWizardTest, AnAbandonedSwipeLeavesTheIssueScreenWorking) {
    openConnectionType();
    tap("By Wi-Fi");
    ASSERT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeNotActiveWPS) << screen();
    ASSERT_TRUE(ui.swipeBack(false)) << ui.lastFailure();
    env.fastForwardBy(kPush);
    EXPECT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeNotActiveWPS) << screen();
    EXPECT_EQ(wizardStack(), (Lines{"Before you start", "Use", "Connection", "Wi-Fi settings"}));
    tap("Switch on WPS");
    EXPECT_EQ(calls("NMC/Wifi:setWPSEnable"), 1u);
    env.fastForwardBy(kSettle + 2.0);
    EXPECT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch) << screen();
    EXPECT_EQ(calls("NMC/Wifi:get"), 2u);
}

TEST_F(ConfigurationCheckWizardTest, StopOnAnIssueScreenClosesTheWizard) {
    openConnectionType();
    tap("By Wi-Fi");
    ASSERT_EQ(shownIssueType(), KSWLANConfigurationIssueTypeNotActiveWPS);
    tap("Cancel", kModal);
    EXPECT_TRUE(hasText("Do you want to stop the installation?")) << screen();
    ASSERT_TRUE(ui.tapButton("Stop installation"));
    ASSERT_TRUE(env.runUntilAdvancing([&] { return !landing()->presentedViewController(); }, 3.0));
    EXPECT_TRUE(root()->childCoordinators().empty());
    ASSERT_TRUE(env.runUntilAdvancing([&] { return list() != nullptr; }, 10));  // the landing with its extenders
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(calls("NMC/Wifi:setWPSEnable"), 0u);
}

TEST_F(ConfigurationCheckWizardTest, TheHostsCancelDuringTheWaitEndsEverything) {
    openConnectionType();
    tap("By Wi-Fi");
    tap("Switch on WPS");  // the fix is sent; the 10 s wait runs
    ASSERT_EQ(calls("NMC/Wifi:setWPSEnable"), 1u);
    client->cancelWLANSetup();
    env.fastForwardBy(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(nav->topViewController(), home);
    const auto ended = sim.trafficMark();
    env.fastForwardBy(3 * kSettle);
    EXPECT_EQ(sim.callsBegunSince(ended), std::vector<std::string>{});  // no re-check, no polling
    EXPECT_EQ(completions, 1);
}

// The host's cancel right after a fix was pressed, while its overlay (or the merge question's dismissal) still
// runs: the fix the user pressed still reaches the gateway, exactly once, the host is told once it has answered,
// and nothing follows the end.
struct FixThenCancel {
    const char* name;
    const char* connection;
    std::vector<std::string> touches;
    const char* fixCall;
};
void PrintTo(const FixThenCancel& c, std::ostream* os) { *os << c.name; }

class ConfigurationCheckWizardCancelTest : public ConfigurationCheckWizardTest,
                                           public ::testing::WithParamInterface<FixThenCancel> {};

TEST_P(ConfigurationCheckWizardCancelTest, TheHostsCancelRightAfterAFixSendsItThenEnds) {
    openConnectionType();
    tap(GetParam().connection);
    sim.injectFault(gatewaysim::Fault::delay(2.0).on(GetParam().fixCall));  // the fix answers 2 s late
    for (std::size_t i = 0; i < GetParam().touches.size(); ++i) {
        const auto& touch = GetParam().touches[i];
        ASSERT_TRUE(ui.tapButton(touch)) << touch << ": " << ui.lastFailure() << "\n" << screen();
        if (i + 1 < GetParam().touches.size()) env.fastForwardBy(kModal);
    }
    client->cancelWLANSetup();
    env.fastForwardBy(1.0);
    EXPECT_EQ(calls(GetParam().fixCall), 1u) << "the fix the user pressed did not go";
    EXPECT_EQ(completions, 0) << "the host was told before the fix had answered";
    ASSERT_TRUE(env.runUntilAdvancing([&] { return completions == 1; }, 5.0));
    const auto whenEnded = sim.trafficMark();
    env.fastForwardBy(3 * kSettle);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(calls("NMC/Wifi:setWPSEnable") + calls("NeMo/Intf/lan:setWLANConfig"), 1u);
    EXPECT_EQ(sim.callsBegunSince(whenEnded), std::vector<std::string>{});
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_FALSE(nav->presentedViewController());
}

INSTANTIATE_TEST_SUITE_P(
    Wizard, ConfigurationCheckWizardCancelTest,
    ::testing::Values(FixThenCancel{"Fix", "By Wi-Fi", {"Switch on WPS"}, "NMC/Wifi:setWPSEnable"},
                      FixThenCancel{"Merge", "By cable", {"Use the same settings", "mergeConfirm"},
                                    "NeMo/Intf/lan:setWLANConfig"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
