/*
 * Checks the rename step in two layers. First come the pure parts: the naming rules of the
 * topology-device and handset logic, and the configurator factories that pick rules and analytics
 * states for each flow. Then the coordinator is driven through the UI fixture against the
 * simulated gateway: warnings while typing, ends that send nothing, a stored rename, the error
 * overlay, handset names, and a modal presenter. Each UI test starts the step with its finishFlow
 * hooked to result before start, then settles.
 */
#include <gtest/gtest.h>

#include "flows/DetailsTestSupport.h"
#include "flows/rename/KSRenameLogicHandset.h"
#include "flows/rename/KSRenameLogicTopologyDevice.h"
#include "flows/rename/KSRenameViewConfigurator.h"
#include "flows/rename/KSRenameViewCoordinator.h"
#include "gatewaysim/Fault.h"
#include "platform/ui/TextField.h"

using namespace kestrune;

namespace {

// --- naming rules: one table, both rule sets ---

TEST(RenameRules, TableOfNamesAgainstBothRuleSets) {
    // The expected result for one name under each rule set.
    struct Case {
        const char* what;
        std::string name;
        KSRenameCheckResult node;
        KSRenameCheckResult handset;
    };
    // Names are compared with this current name; the comparison is case-sensitive, so "tablet"
    // counts as a change.
    const std::string current = "Tablet";
    // Length is capped at 32 and checked before characters, so 33 underscores give TooLong, not
    // InvalidCharacters. The node rules reject a leading digit or hyphen, a trailing hyphen,
    // blanks, underscores and the accented case; the handset rules accept all of these. "31
    // accents and a letter" is more than 32 bytes yet still passes the length check, so length is
    // counted in units, not bytes.
    const Case cases[] = {
        {"empty", "", KSRenameCheckResultEmpty, KSRenameCheckResultEmpty},
        {"unchanged", "Tablet", KSRenameCheckResultUnchanged, KSRenameCheckResultUnchanged},
        {"case differs", "tablet", KSRenameCheckResultValid, KSRenameCheckResultValid},
        {"single letter", "a", KSRenameCheckResultValid, KSRenameCheckResultValid},
        {"hyphens", "living-room--2", KSRenameCheckResultValid, KSRenameCheckResultValid},
        {"32 units", std::string(32, 'x'), KSRenameCheckResultValid, KSRenameCheckResultValid},
        {"33 units", std::string(33, 'x'), KSRenameCheckResultTooLong, KSRenameCheckResultTooLong},
        {"33 units of a bad character", std::string(33, '_'), KSRenameCheckResultTooLong, KSRenameCheckResultTooLong},
        {"starts with a digit", "2nd-tablet", KSRenameCheckResultInvalidCharacters, KSRenameCheckResultValid},
        {"starts with a hyphen", "-tablet", KSRenameCheckResultInvalidCharacters, KSRenameCheckResultValid},
        {"ends with a hyphen", "tablet-", KSRenameCheckResultInvalidCharacters, KSRenameCheckResultValid},
        {"blank", "my tablet", KSRenameCheckResultInvalidCharacters, KSRenameCheckResultValid},
        {"underscore", "my_tablet", KSRenameCheckResultInvalidCharacters, KSRenameCheckResultValid},
        {"accents", "T\xC3\xA9l\xC3\xA9phone", KSRenameCheckResultInvalidCharacters, KSRenameCheckResultValid},
        // 16 emoji outside the basic plane are 32 UTF-16 units; one more is 34.
        {"16 emoji", [] { std::string s; for (int i = 0; i < 16; ++i) s += "\xF0\x9F\x93\xB1"; return s; }(),
         KSRenameCheckResultInvalidCharacters, KSRenameCheckResultValid},
        {"17 emoji", [] { std::string s; for (int i = 0; i < 17; ++i) s += "\xF0\x9F\x93\xB1"; return s; }(),
         KSRenameCheckResultTooLong, KSRenameCheckResultTooLong},
        {"31 accents and a letter", [] { std::string s; for (int i = 0; i < 31; ++i) s += "\xC3\xA9"; return s + "a"; }(),
         KSRenameCheckResultInvalidCharacters, KSRenameCheckResultValid},
    };
    // Both logics are used without setup, and the same current name serves both columns.
    KSRenameLogicTopologyDevice node;
    KSRenameLogicHandset handset;
    for (const auto& c : cases) {
        EXPECT_EQ(node.checkRulesForName(c.name, current), c.node) << c.what;
        EXPECT_EQ(handset.checkRulesForName(c.name, current), c.handset) << c.what;
    }
    // Only the node logic is required to expose a regular expression.
    EXPECT_NE(node.regularExpression(), nullptr);
}

// Each factory names the flow in its analytics states and decides whether handset rules apply,
// which the test detects by the concrete type of renameLogic.
TEST(RenameConfigurator, FactoriesGiveRulesTextsAndStates) {
    struct Case {
        std::shared_ptr<KSRenameViewConfigurator> configurator;
        bool handsetRules;
        const char* rename;
        const char* activity;
        const char* error;
    };
    const Case cases[] = {
        {KSRenameViewConfigurator::configuratorForDeviceListFlowWithNodeKey("K", "N"), false,
         "DeviceList/DeviceDetails/ChangeName", "DeviceList/DeviceDetails/ChangeName/ChangingName",
         "DeviceList/DeviceDetails/ChangeName/ConnectionError"},
        {KSRenameViewConfigurator::configuratorForDeviceListFlowWithHandsetLine("Account2", "N"), true,
         "DeviceList/DeviceDetails/ChangeName", "DeviceList/DeviceDetails/ChangeName/ChangingName",
         "DeviceList/DeviceDetails/ChangeName/ConnectionError"},
        {KSRenameViewConfigurator::configuratorForMeshelInstallationCompleteFlowWithNodeKey("K", "N"), false,
         "MeshelInstallation/InstallationComplete/ChangeName",
         "MeshelInstallation/InstallationComplete/ChangeName/ChangingName",
         "MeshelInstallation/InstallationComplete/ChangeName/ConnectionError"},
        {KSRenameViewConfigurator::configuratorForMeshelNodeDetailsFlowWithNodeKey("K", "N"), false,
         "MeshelDeviceList/DeviceInformation/ChangeName", "MeshelDeviceList/DeviceInformation/ChangeName/ConnectionError",
         "MeshelDeviceList/DeviceInformation/ChangeName/ChangingName"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.configurator->analyticsStateForRenameView, c.rename);
        EXPECT_EQ(c.configurator->analyticsStateForActivityView, c.activity);
        EXPECT_EQ(c.configurator->analyticsStateForErrorView, c.error);
        EXPECT_EQ(c.handsetRules, std::dynamic_pointer_cast<KSRenameLogicHandset>(c.configurator->renameLogic) != nullptr);
        EXPECT_FALSE(c.configurator->renamingActivityTitle.empty());
    }
    // The handset factory keeps the line it was given in nodeKey.
    EXPECT_EQ(cases[1].configurator->nodeKey, "Account2");
}

// --- the step through the UI against the simulated gateway ---

class RenameStepTest : public details::DetailsFixture {
public:
    // The outer optional is empty until finishFlow runs; the inner one is empty when the step ends
    // without a new name.
    std::optional<std::optional<std::string>> result;
    std::shared_ptr<KSRenameViewCoordinator> step;

    // handset chooses between the two device-list factories, and thus between the two rule sets.
    void startRename(const std::string& key, const std::string& name, bool handset = false) {
        auto configurator = handset ? KSRenameViewConfigurator::configuratorForDeviceListFlowWithHandsetLine(key, name)
                                    : KSRenameViewConfigurator::configuratorForDeviceListFlowWithNodeKey(key, name);
        step = std::make_shared<KSRenameViewCoordinator>(presenter(), services(), configurator);
        step->finishFlow = [this](std::optional<std::string> n) { result = n; };
        step->start();
        settle();
    }
    std::shared_ptr<KSRenameViewController> screen() const { return step->renameViewController; }
    bool warningShown() const { return !screen()->warningContainerView()->isHidden(); }
    // The field is always cleared first; an empty text leaves it cleared, which is how the empty
    // name is entered.
    void type(const std::string& text) {
        ASSERT_TRUE(ui.clearText(KSRenameViewController::kNameFieldId)) << ui.lastFailure();
        if (!text.empty()) {
            ASSERT_TRUE(ui.typeText(text, KSRenameViewController::kNameFieldId)) << ui.lastFailure();
        }
    }
};

// The steps run in order on one screen, and each expects the warning state left by the step before
// it.
TEST_F(RenameStepTest, WarningsWhileTypingAndAfterDone) {
    startRename("00:11:22:33:44:01", "Tablet");
    EXPECT_EQ(ui.title(), "Name");
    EXPECT_EQ(screen()->nameTextField()->text(), "Tablet");
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeName"));

    struct Step {
        const char* what;
        std::string text;
        bool pressDone;
        bool warning;
    };
    // Too long warns at once while typing, but bad characters stay quiet until Done. After Done
    // the warning stays while typing goes on. A valid text clears it, and bad characters then stay
    // quiet again until the next Done.
    const Step steps[] = {
        {"too long shows at once", std::string(33, 'a'), false, true},
        {"32 is fine", std::string(32, 'a'), false, false},
        {"bad character is quiet while typing", "my tablet", false, false},
        {"Done shows it", "my tablet", true, true},
        {"and typing on keeps it", "+ 2", false, true},
        {"a valid text clears it", "my-tablet", false, false},
        {"bad again stays quiet", "my tablet", false, false},
    };
    for (const auto& s : steps) {
        // A leading "+" means type the rest after the current text, without clearing.
        if (s.text.rfind("+", 0) == 0) {
            ASSERT_TRUE(ui.typeText(s.text.substr(1), KSRenameViewController::kNameFieldId));
        } else {
            type(s.text);  // clearing first: an emptied field resets the warning
        }
        if (s.pressDone) {
            ASSERT_TRUE(ui.tapBarItem("Done")) << ui.lastFailure();
        }
        EXPECT_EQ(warningShown(), s.warning) << s.what;
    }
    EXPECT_FALSE(result.has_value());
}

// Each pass starts a fresh step and clears the log after start, so any call sent by Done would
// show. Both the current name and an empty one end with an empty name and no request.
TEST_F(RenameStepTest, UnchangedOrEmptyNameEndsWithNothingAndSendsNothing) {
    for (const std::string& text : {std::string("Tablet"), std::string()}) {
        result.reset();
        startRename("00:11:22:33:44:01", "Tablet");
        sim.clearRequestLog();
        type(text);
        ASSERT_TRUE(ui.tapBarItem("Done"));
        settle();
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->has_value());
        EXPECT_TRUE(sim.requestLog().empty());
    }
}

TEST_F(RenameStepTest, SuccessfulRenameIsStoredOnTheGatewayAndEndsWithTheName) {
    auto tablet = nodeNamed("Tablet");
    ASSERT_TRUE(tablet);
    startRename(*tablet->key(), "Tablet");
    type("Tablet-2");
    // Return goes through the same path as Done. The Done tapped while the change is running must
    // not send a second set call, so exactly one is counted.
    ui.pressReturn(KSRenameViewController::kNameFieldId);  // the screen answers false and runs Done
    env.runUntilIdle();
    // A second Done while the change runs sends nothing more.
    ui.tapBarItem("Done");
    settle(0.5);
    EXPECT_TRUE(step->activityViewController != nullptr);
    settle(3);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::optional<std::string>("Tablet-2"));
    int renames = 0;
    for (const auto& r : sim.requestLog())
        if (r.callName.find(":set") != std::string::npos && r.callName.find("Devices.Device.") == 0) ++renames;
    EXPECT_EQ(renames, 1);
    // The renamed node keeps its key, which shows the gateway changed the same node rather than
    // adding one.
    EXPECT_EQ(nodeNamed("Tablet-2")->key(), tablet->key());
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeName/ChangingName"));
}

TEST_F(RenameStepTest, FailedRenameShowsTheErrorOverlayAndTheStepStays) {
    auto tablet = nodeNamed("Tablet");
    startRename(*tablet->key(), "Tablet");
    // Set calls for this node fail with a server error while the fault stays injected.
    sim.injectFault(gatewaysim::Fault::httpStatus(500, 3).on("Devices.Device." + *tablet->key() + ":set"));
    type("Tablet-3");
    ASSERT_TRUE(ui.tapBarItem("Done"));
    settle(30);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(ui.find("Try again").has_value());
    EXPECT_TRUE(ui.find("Open settings").has_value());
    EXPECT_TRUE(ui.find("Cancel").has_value());
    EXPECT_TRUE(reported("state DeviceList/DeviceDetails/ChangeName/ConnectionError"));

    // Open settings leaves the overlay up. Cancel returns to the rename screen with the typed text
    // and the step still running.
    ASSERT_TRUE(ui.tapButton("Open settings"));
    EXPECT_TRUE(ui.find("Try again").has_value());  // the overlay stays
    ASSERT_TRUE(ui.tapButton("Cancel"));
    settle();
    EXPECT_FALSE(result.has_value());  // back on the rename screen with the typed text
    EXPECT_EQ(screen()->nameTextField()->text(), "Tablet-3");

    // With the fault cleared, Done on the same screen sends the rename again and ends with the
    // name.
    sim.clearFaults();
    ASSERT_TRUE(ui.tapBarItem("Done"));
    settle(5);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::optional<std::string>("Tablet-3"));
}

// The handset rules take the accented name with a blank; swipe back on a new step ends with an
// empty name.
TEST_F(RenameStepTest, HandsetTakesAnyCharactersAndSwipeBackEndsWithNothing) {
    startRename("Account2", "Kitchen phone", true);
    type("T\xC3\xA9l\xC3\xA9phone cuisine");
    ASSERT_TRUE(ui.tapBarItem("Done"));
    settle(5);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::optional<std::string>("T\xC3\xA9l\xC3\xA9phone cuisine"));

    result.reset();
    startRename("Account2", "Kitchen phone", true);
    ASSERT_TRUE(ui.swipeBack(true)) << ui.lastFailure();
    settle();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
}

// With a modal presenter the step presents its screen inside a navigation controller of its own
// over nav. Its Cancel bar item ends with an empty name, dismisses that navigation and reports the
// Cancel action.
TEST_F(RenameStepTest, WithAModalPresenterTheScreenComesInItsOwnNavigationAndCancelEndsWithNothing) {
    auto configurator = KSRenameViewConfigurator::configuratorForMeshelInstallationCompleteFlowWithNodeKey("K", "Meshel");
    step = std::make_shared<KSRenameViewCoordinator>(
        KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(nav), services(), configurator);
    step->finishFlow = [this](std::optional<std::string> n) { result = n; };
    step->start();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::NavigationController>(nav->presentedViewController()));
    EXPECT_TRUE(reported("state MeshelInstallation/InstallationComplete/ChangeName"));
    ASSERT_TRUE(ui.tapBarItem("Cancel")) << ui.lastFailure();
    settle();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->has_value());
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_TRUE(reported("action MeshelInstallation/InstallationComplete/ChangeName/Cancel"));
}

}  // namespace
