// The Wi-Fi configuration check flow through the UI driver, against the simulated gateway on the mock clock:
// each issue fixed with its one request, the 10 s wait and the re-check; skips (also carried over a re-check);
// fixes the gateway refuses, fails or ignores; the merge confirmed and refused, and the combined view asked for
// once the networks are alike after a merge, whatever the merge's answer; read failures with Try again, Open settings and Cancel; the first
// check cancelled; Back, the back swipe and the stop-installation question.
#include <gtest/gtest.h>

#include "ConfigurationCheckTestSupport.h"
#include "gateway/KSFlowScope.h"
#include "platform/ui/SafariViewController.h"
#include "ui/KSCommonViewControllersFactory.h"

using namespace configcheck;
using namespace kestrune;
using gatewaysim::Fault;

namespace {

constexpr double kSettle = KSMZConfigurationResolverViewController::kSettleDelay;

class ConfigurationCheckFlowTest : public ConfigurationCheckFixture {
protected:
    /// Taps the issue screen's fix button (its title comes from the open issue) and lets the fix be sent.
    void tapFix() {
        auto screens = issueScreens();
        ASSERT_FALSE(screens.empty());
        const auto title = screens.back()->viewModel->actionButtonTitle().value_or("?");
        ASSERT_TRUE(ui.tapButton(title)) << ui.lastFailure();
        settle();
    }
    /// Moves past the wait after a fix and lets the re-check answer.
    void waitForRecheck() {
        env.fastForwardBy(kSettle);
        settle(2.0);
    }
};

// --- each issue fixed ---

struct FixRow {
    const char* name;
    int type;
    std::uint64_t connectionType;
    std::vector<std::string> buttons;  // the screen's visible buttons, in reading order
    const char* call;
    const char* body;
};
void PrintTo(const FixRow& row, std::ostream* os) { *os << row.name; }

class ConfigurationCheckFixTest : public ConfigurationCheckFlowTest, public ::testing::WithParamInterface<FixRow> {};

TEST_P(ConfigurationCheckFixTest, TheFixIsSentOnceAndTheCheckRunsAgainTenSecondsLater) {
    const auto& row = GetParam();
    startGateway(wifiWithIssues({row.type}));
    startCheck(row.connectionType);
    ASSERT_EQ(shownIssueType(), row.type);
    EXPECT_EQ(visible(), "KSMZConfigurationResolverViewController");
    EXPECT_EQ(ui.title(), "Wi-Fi settings");
    EXPECT_EQ(buttonTitles(), row.buttons);
    const auto model = issueScreens().back()->viewModel;
    EXPECT_TRUE(hasText(model->title().value_or("?")));
    EXPECT_TRUE(hasText(model->details().value_or("?")));
    const std::string state = *model->configurationIssue()->analyticsState();
    EXPECT_TRUE(reported("state " + state));

    tapFix();
    if (row.type == 0) {  // the merge is confirmed first
        EXPECT_TRUE(hasText("Important"));
        ASSERT_TRUE(ui.tapButton("mergeConfirm")) << ui.lastFailure();
        settle();
    }
    EXPECT_TRUE(hasText("Updating your Wi-Fi settings..."));
    EXPECT_EQ(buttonTitles(), std::vector<std::string>{});  // the fixing overlay cannot be cancelled
    ASSERT_EQ(changesSent(), (std::vector<std::string>{std::string(row.call) + " " + JSON::parse(row.body).dump()}));
    EXPECT_TRUE(reported("action " + state + "/" + *model->actionButtonAnalyticsAction()));
    EXPECT_TRUE(reported("state MeshelInstallation/IssueResolution/UpdateConfiguration"));

    env.fastForwardBy(kSettle - 1.5);
    EXPECT_EQ(checksSent(), 1u);  // still waiting for the gateway to settle
    EXPECT_TRUE(hasText("Updating your Wi-Fi settings..."));
    waitForRecheck();
    ASSERT_EQ(checksSent(), 2u);
    const double waited = calls(kWPSRead).back().time - calls(row.call).front().time;
    EXPECT_GE(waited, kSettle);
    EXPECT_LT(waited, kSettle + 1.0);

    // Nothing left: on to placement, the issue screen gone from the stack.
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    EXPECT_EQ(visible(), "placement");
    EXPECT_TRUE(issueScreens().empty());
    const std::size_t combined = row.type == 0 ? 1 : 0;  // the merge switches to the combined view, once
    EXPECT_EQ(calls(kCombinedView).size(), combined);
    if (combined) {
        EXPECT_EQ(calls(kCombinedView)[0].json, JSON::parse(R"({"parameters":{"ConfigurationMode":"true"}})"));
    }
    EXPECT_FALSE(services()->session()->pendingCombineViewRequest());
    EXPECT_EQ(calls(row.call).size(), 1u + (std::string(row.call) == kCombinedView ? combined : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Flow, ConfigurationCheckFixTest,
    ::testing::Values(
        FixRow{"WPS_WLAN", 3, KSMZConnectionTypeWLAN, {"Switch on WPS"}, kWPSChange, R"({"parameters":{"enable":"true"}})"},
        FixRow{"Hidden5_WLAN", 4, KSMZConnectionTypeWLAN, {"Show the 5 GHz name"}, kSettingsChange,
               R"({"parameters":{"mibs":{"wlanvap":{"wl1":{"SSIDAdvertisementEnabled":"true"}}}}})"},
        FixRow{"Radio5_Ethernet", 2, KSMZConnectionTypeEthernet, {"What is band steering?", "Switch on 5 GHz", "Skip"},
               kSettingsChange, R"({"parameters":{"mibs":{"wlanradio":{"wifi1_bcm":{"PersistentEnable":"true"}}}}})"},
        FixRow{"Radio24_WLAN", 1, KSMZConnectionTypeWLAN, {"What is band steering?", "Switch on 2.4 GHz", "Skip"},
               kSettingsChange, R"({"parameters":{"mibs":{"wlanradio":{"wifi0_bcm":{"PersistentEnable":"true"}}}}})"},
        FixRow{"Hidden24_Ethernet", 5, KSMZConnectionTypeEthernet, {"Show the 2.4 GHz name", "Skip"}, kSettingsChange,
               R"({"parameters":{"mibs":{"wlanvap":{"wl0":{"SSIDAdvertisementEnabled":"true"}}}}})"},
        FixRow{"Merge_Ethernet", 0, KSMZConnectionTypeEthernet, {"What is band steering?", "Use the same settings", "Skip"},
               kSettingsChange,
               R"({"parameters":{"mibs":{"wlanvap":{"wl0":{"SSID":"Home-5G","Security":{"KeyPassPhrase":"lantern-42",
                   "WEPKey":"","ModeEnabled":"WPA2-Personal"},"SSIDAdvertisementEnabled":"true"}}}}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigurationCheckFlowTest, NoIssueGoesOnToPlacementAfterTheOverlay) {
    startGateway(correctWifi());
    services()->session()->setConnectionType(KSMZConnectionTypeWLAN);
    wizard = std::make_shared<WizardStandIn>(nav, connectionType, services());
    wizard->start();
    env.runUntilIdle();
    EXPECT_TRUE(hasText("Checking your Wi-Fi settings..."));
    settle(2.0);
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    EXPECT_EQ(visible(), "placement");
    EXPECT_EQ(checksSent(), 1u);
    EXPECT_TRUE(changesSent().empty());
    EXPECT_TRUE(reported("state MeshelInstallation/IssueResolution/CheckConfiguration"));
    EXPECT_EQ(check(), nullptr);  // the parent let go of the finished check
}

// --- skips ---

TEST_F(ConfigurationCheckFlowTest, SkippingEachIssueShowsTheNextAndThenGoesOn) {
    startGateway(wifiWithIssues({0, 3, 5}));
    startCheck(KSMZConnectionTypeEthernet);  // nothing is critical: the merge comes first
    std::vector<int> shown;
    while (!issueScreens().empty()) {
        shown.push_back(shownIssueType());
        EXPECT_EQ(nav->viewControllers().size(), 2u);  // only the newest issue screen is on the stack
        const auto state = *issueScreens().back()->analyticsState();
        ASSERT_TRUE(ui.tapButton("Skip")) << ui.lastFailure();
        settle();
        EXPECT_TRUE(reported("action " + state + "/Skip"));
        if (shown.size() > 3) break;
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    EXPECT_EQ(visible(), "placement");
    EXPECT_TRUE(changesSent().empty());
    EXPECT_EQ(checksSent(), 1u);  // a skip does not check again
}

TEST_F(ConfigurationCheckFlowTest, ACriticalIssueHasNoSkipAndARedIcon) {
    startGateway(wifiWithIssues({3, 5}));
    startCheck(KSMZConnectionTypeWLAN);
    ASSERT_EQ(shownIssueType(), 3);
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"Switch on WPS"}));
    EXPECT_EQ(issueScreens().back()->severityIconImageView()->image()->name(), "exclamationRed");
    tapFix();
    waitForRecheck();
    ASSERT_EQ(shownIssueType(), 5);
    EXPECT_EQ(issueScreens().back()->severityIconImageView()->image()->name(), "exclamationOrange");
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"Show the 2.4 GHz name", "Skip"}));
}

TEST_F(ConfigurationCheckFlowTest, ASkippedIssueStaysSkippedWhenTheNextCheckReportsItAgain) {
    startGateway(wifiWithIssues({0, 3, 5}));
    startCheck(KSMZConnectionTypeEthernet);
    ASSERT_EQ(shownIssueType(), 0);
    ASSERT_TRUE(ui.tapButton("Skip"));
    settle();
    ASSERT_EQ(shownIssueType(), 3);
    const auto wpsScreen = issueScreens().back();
    tapFix();
    waitForRecheck();  // reports 0 and 5 again: the merge stays skipped
    ASSERT_EQ(shownIssueType(), 5);
    EXPECT_NE(issueScreens().back(), wpsScreen);  // a new screen, and the older one left the stack
    EXPECT_EQ(issueScreens().size(), 1u);
    tapFix();
    waitForRecheck();  // only the skipped merge is left
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    EXPECT_EQ(checksSent(), 3u);
    EXPECT_TRUE(calls(kCombinedView).empty());
}

// --- fixes that do not work ---

struct FailedFixRow {
    const char* name;
    const char* behaviour;  // the gateway's Wi-Fi behaviour counter, or null for a server error
};
void PrintTo(const FailedFixRow& row, std::ostream* os) { *os << row.name; }

class ConfigurationCheckFailedFixTest : public ConfigurationCheckFlowTest,
                                        public ::testing::WithParamInterface<FailedFixRow> {};

TEST_P(ConfigurationCheckFailedFixTest, TheRecheckKeepsTheSameScreenWithTheIssueAgain) {
    JSON wifi = wifiWithIssues({3});
    if (GetParam().behaviour) wifi["behaviour"][GetParam().behaviour] = 1;
    startGateway(wifi);
    if (!GetParam().behaviour) sim.injectFault(Fault::httpStatus(500).on(kWPSChange));
    startCheck(KSMZConnectionTypeWLAN);
    ASSERT_EQ(shownIssueType(), 3);
    const auto screen = issueScreens().back();
    const auto firstIssue = screen->viewModel->configurationIssue();
    const auto stack = nav->viewControllers();

    sim.injectFault(Fault::delay(2.0).on(kWPSRead));  // hold the re-check to look at its overlay
    tapFix();
    env.fastForwardBy(kSettle + 0.5);
    env.runUntilIdle();
    ASSERT_EQ(sim.heldRequestCount(), 1);
    EXPECT_TRUE(hasText("Checking your Wi-Fi settings..."));
    EXPECT_EQ(buttonTitles(), std::vector<std::string>{});  // a check after a fix cannot be cancelled
    settle(3.0);

    EXPECT_EQ(checksSent(), 2u);
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(nav->viewControllers(), stack);  // no new screen
    EXPECT_EQ(issueScreens().back(), screen);
    EXPECT_NE(screen->viewModel->configurationIssue(), firstIssue);  // the new check's issue
    EXPECT_EQ(screen->viewModel->configurationIssue()->type(), 3u);
    EXPECT_EQ(visible(), "KSMZConfigurationResolverViewController");

    tapFix();  // the same screen works again; this time the gateway takes it
    waitForRecheck();
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    const std::string sent = std::string(kWPSChange) + " " + R"({"parameters":{"enable":"true"}})";
    EXPECT_EQ(changesSent(), (std::vector<std::string>{sent, sent}));  // once per press, never retried
}

INSTANTIATE_TEST_SUITE_P(Flow, ConfigurationCheckFailedFixTest,
                         ::testing::Values(FailedFixRow{"Refused", "failChanges"}, FailedFixRow{"Ignored", "ignoreChanges"},
                                           FailedFixRow{"ServerError", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the merge ---

TEST_F(ConfigurationCheckFlowTest, ARefusedMergeConfirmationSendsNothingAndKeepsTheScreen) {
    startGateway(wifiWithIssues({0}));
    startCheck(KSMZConnectionTypeEthernet);
    const auto screen = issueScreens().back();
    tapFix();
    EXPECT_EQ(visible(), "KSOverlayViewController") << visible();
    EXPECT_TRUE(hasText("Important"));
    EXPECT_TRUE(hasText(KSCommonViewControllersFactory::localizedString("configMergeConfirmationDetails")));
    EXPECT_TRUE(reported("state MeshelInstallation/IssueResolution/ChannelsDiffer/MergeChannels"));
    ASSERT_TRUE(ui.tapButton("mergeCancel")) << ui.lastFailure();
    settle();
    EXPECT_TRUE(reported("action MeshelInstallation/IssueResolution/ChannelsDiffer/MergeChannels/Cancel"));
    EXPECT_EQ(visible(), "KSMZConfigurationResolverViewController");
    EXPECT_EQ(issueScreens().back(), screen);
    env.fastForwardBy(2 * kSettle);
    EXPECT_TRUE(changesSent().empty());
    EXPECT_EQ(checksSent(), 1u);
    EXPECT_TRUE(results().empty());

    tapFix();
    ASSERT_TRUE(ui.tapButton("mergeConfirm")) << ui.lastFailure();
    settle();
    EXPECT_TRUE(reported("action MeshelInstallation/IssueResolution/ChannelsDiffer/MergeChannels/ConfirmMergeChannels"));
    EXPECT_EQ(calls(kSettingsChange).size(), 1u);
}

struct MergeRow {
    const char* name;
    const char* behaviour;
};
void PrintTo(const MergeRow& row, std::ostream* os) { *os << row.name; }

class ConfigurationCheckMergeTest : public ConfigurationCheckFlowTest, public ::testing::WithParamInterface<MergeRow> {};

// The combined view is asked for once, and only after a check no longer finds the networks different after a
// merge; while they still differ (the gateway refused or ignored the merge) it waits, pending.
TEST_P(ConfigurationCheckMergeTest, TheCombinedViewWaitsUntilTheNetworksAreAlike) {
    JSON wifi = wifiWithIssues({0});
    wifi["behaviour"][GetParam().behaviour] = 1;
    startGateway(wifi);
    startCheck(KSMZConnectionTypeEthernet);
    auto merge = [this] {
        tapFix();
        ASSERT_TRUE(ui.tapButton("mergeConfirm")) << ui.lastFailure();
        settle();
        waitForRecheck();
    };
    merge();
    ASSERT_EQ(shownIssueType(), 0);  // the networks still differ
    EXPECT_TRUE(services()->session()->pendingCombineViewRequest());
    EXPECT_TRUE(calls(kCombinedView).empty());
    merge();
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    EXPECT_EQ(calls(kSettingsChange).size(), 2u);
    EXPECT_EQ(calls(kCombinedView).size(), 1u);
    EXPECT_FALSE(services()->session()->pendingCombineViewRequest());
    // The combined view is switched after the check that found nothing, before placement.
    const auto log = sim.requestLog();
    std::size_t lastRead = 0, combinedAt = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].callName == kSettingsRead) lastRead = i;
        if (log[i].callName == kCombinedView) combinedAt = i;
    }
    EXPECT_GT(combinedAt, lastRead);
}

INSTANTIATE_TEST_SUITE_P(Flow, ConfigurationCheckMergeTest,
                         ::testing::Values(MergeRow{"Refused", "failChanges"},
                                           MergeRow{"Ignored", "ignoreChanges"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The merge's answer is not examined: a merge the gateway applies but answers without a status leads to the
// combined view just as one it confirms, once the re-check finds the networks alike.
struct MergeAnswerRow {
    const char* name;
    bool withoutStatus;
};
void PrintTo(const MergeAnswerRow& row, std::ostream* os) { *os << row.name; }

class ConfigurationCheckMergeAnswerTest : public ConfigurationCheckFlowTest,
                                          public ::testing::WithParamInterface<MergeAnswerRow> {};

TEST_P(ConfigurationCheckMergeAnswerTest, TheCombinedViewIsAskedForOnceAfterTheRecheck) {
    startGateway(wifiWithIssues({0}));
    if (GetParam().withoutStatus) sim.injectFault(Fault::noStatus().on(kSettingsChange));
    startCheck(KSMZConnectionTypeEthernet);
    ASSERT_EQ(shownIssueType(), 0);
    tapFix();
    ASSERT_TRUE(ui.tapButton("mergeConfirm")) << ui.lastFailure();
    settle();
    EXPECT_TRUE(services()->session()->pendingCombineViewRequest());  // set when the merge has answered
    EXPECT_TRUE(calls(kCombinedView).empty());                        // asked for only after the re-check
    waitForRecheck();
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    EXPECT_EQ(calls(kSettingsChange).size(), 1u);
    ASSERT_EQ(calls(kCombinedView).size(), 1u);
    EXPECT_EQ(calls(kCombinedView)[0].json, JSON::parse(R"({"parameters":{"ConfigurationMode":"true"}})"));
    const auto log = sim.requestLog();
    EXPECT_EQ(log.back().callName, kCombinedView);  // after the re-check's reads
    EXPECT_FALSE(services()->session()->pendingCombineViewRequest());
}

INSTANTIATE_TEST_SUITE_P(Flow, ConfigurationCheckMergeAnswerTest,
                         ::testing::Values(MergeAnswerRow{"Succeeded", false}, MergeAnswerRow{"NoStatus", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The switch to the combined view runs under the check's overlay: while it is slow or failing (three tries,
// about 10 s), nothing on the issue screen below can be started, and the flow goes on once it has answered.
struct CombinedViewRow {
    const char* name;
    Fault fault;
    std::size_t tries;
    double answeredWithin;  // seconds after the call first went out
};
void PrintTo(const CombinedViewRow& row, std::ostream* os) { *os << row.name; }

class ConfigurationCheckCombinedViewTest : public ConfigurationCheckFlowTest,
                                           public ::testing::WithParamInterface<CombinedViewRow> {};

TEST_P(ConfigurationCheckCombinedViewTest, TheOverlayStaysUntilTheCallHasAnswered) {
    startGateway(wifiWithIssues({0, 3}));
    startCheck(KSMZConnectionTypeEthernet);
    ASSERT_EQ(shownIssueType(), 0);
    Fault fault = GetParam().fault;
    sim.injectFault(fault.on(kCombinedView));
    tapFix();
    ASSERT_TRUE(ui.tapButton("mergeConfirm")) << ui.lastFailure();
    settle();
    env.fastForwardBy(kSettle);
    ASSERT_TRUE(env.runUntilAdvancing([&] { return !calls(kCombinedView).empty(); }, 5.0));
    const double sentAt = calls(kCombinedView).front().time;

    // Within the window: the overlay is up and the issue screen below takes no touch.
    settle(1.0);
    EXPECT_TRUE(hasText("Checking your Wi-Fi settings...")) << visible();
    EXPECT_FALSE(ui.tapButton("Skip"));
    EXPECT_FALSE(ui.tapBarItem("Cancel"));
    EXPECT_FALSE(ui.tapBarItem("Back"));
    EXPECT_EQ(shownIssueType(), 0);

    // Answered: the overlay goes and the remaining issue is shown on a screen that works.
    ASSERT_TRUE(env.runUntilAdvancing([&] { return shownIssueType() == 3; }, GetParam().answeredWithin + 2.0))
        << visible();
    settle();
    EXPECT_EQ(calls(kCombinedView).size(), GetParam().tries);
    EXPECT_LT(calls(kCombinedView).back().time - sentAt, GetParam().answeredWithin + 1.0);
    EXPECT_FALSE(hasText("Checking your Wi-Fi settings..."));
    EXPECT_TRUE(results().empty());
    ASSERT_TRUE(ui.tapButton("Skip")) << ui.lastFailure();
    settle();
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    EXPECT_EQ(visible(), "placement");
    EXPECT_EQ(calls(kSettingsChange).size(), 1u);  // the merge, nothing started in the window
    EXPECT_FALSE(services()->session()->pendingCombineViewRequest());
}

INSTANTIATE_TEST_SUITE_P(Flow, ConfigurationCheckCombinedViewTest,
                         ::testing::Values(CombinedViewRow{"Slow", Fault::delay(6.0), 1, 6.0},
                                           CombinedViewRow{"Failing", Fault::httpStatus(500, 3), 3, 10.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- read failures ---

TEST_F(ConfigurationCheckFlowTest, AFailedFirstCheckOffersTryAgainOpenSettingsAndCancel) {
    JSON wifi = wifiWithIssues({3});
    wifi["behaviour"]["failReads"] = 2;
    startGateway(wifi);
    startCheck(KSMZConnectionTypeWLAN);
    const std::string state = KSMZConfigurationCheckerCoordinator::kErrorState;
    EXPECT_TRUE(hasText("Something went wrong"));
    EXPECT_EQ(buttonTitles(), (std::vector<std::string>{"Try again", "Open settings", "Cancel"}));
    EXPECT_TRUE(reported("state " + state));
    EXPECT_TRUE(calls(kSettingsRead).empty());  // the WPS read failed first

    ASSERT_TRUE(ui.tapButton("Open settings"));
    settle();
    EXPECT_EQ(platform::Application::shared().openedURLs(),
              (std::vector<std::string>{platform::Application::kOpenSettingsURLString}));
    EXPECT_TRUE(hasText("Something went wrong"));  // the error stays
    EXPECT_TRUE(reported("action " + state + "/OpenSystemSettings"));

    ASSERT_TRUE(ui.tapButton("Try again"));
    settle(2.0);
    EXPECT_TRUE(reported("action " + state + "/Retry"));
    EXPECT_EQ(checksSent(), 2u);
    EXPECT_TRUE(hasText("Something went wrong"));  // failed again

    ASSERT_TRUE(ui.tapButton("Try again"));
    settle(2.0);
    ASSERT_EQ(shownIssueType(), 3);  // the gateway answers now
    EXPECT_TRUE(results().empty());
}

TEST_F(ConfigurationCheckFlowTest, CancelOnTheErrorGoesBackToTheConnectionType) {
    JSON wifi = wifiWithIssues({3});
    wifi["behaviour"]["failReads"] = 1;
    startGateway(wifi);
    startCheck(KSMZConnectionTypeWLAN);
    ASSERT_TRUE(ui.tapButton("Cancel"));
    settle();
    EXPECT_TRUE(reported(std::string("action ") + KSMZConfigurationCheckerCoordinator::kErrorState + "/Cancel"));
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultBack}));
    EXPECT_EQ(visible(), "connectionType");
    EXPECT_EQ(check(), nullptr);
}

TEST_F(ConfigurationCheckFlowTest, AFailedRecheckShowsTheErrorOverTheIssueScreen) {
    startGateway(wifiWithIssues({3}));
    startCheck(KSMZConnectionTypeWLAN);
    sim.injectFault(Fault::noStatus().on(kSettingsRead));
    tapFix();
    waitForRecheck();
    EXPECT_TRUE(hasText("Something went wrong"));
    ASSERT_EQ(issueScreens().size(), 1u);
    EXPECT_EQ(nav->topViewController()->presentedViewController() != nullptr, true);
    ASSERT_TRUE(ui.tapButton("Cancel"));
    settle();
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultBack}));
    EXPECT_EQ(visible(), "connectionType");
    EXPECT_TRUE(issueScreens().empty());
}

TEST_F(ConfigurationCheckFlowTest, CancellingTheFirstCheckDropsItsLateAnswer) {
    startGateway(wifiWithIssues({3}));
    sim.injectFault(Fault::delay(5.0).on(kWPSRead));
    services()->session()->setConnectionType(KSMZConnectionTypeWLAN);
    wizard = std::make_shared<WizardStandIn>(nav, connectionType, services());
    wizard->start();
    env.runUntilIdle();
    env.fastForwardBy(1.0);
    ASSERT_EQ(sim.heldRequestCount(), 1);
    EXPECT_TRUE(hasText("Checking your Wi-Fi settings..."));
    ASSERT_TRUE(ui.tapButton("Cancel")) << ui.lastFailure();
    settle();
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultBack}));
    EXPECT_EQ(visible(), "connectionType");
    env.fastForwardBy(30.0);  // the answer comes, and changes nothing
    env.runUntilIdle();
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultBack}));
    EXPECT_EQ(visible(), "connectionType");
    EXPECT_TRUE(issueScreens().empty());
    EXPECT_EQ(platform::UIReport::count("presentation") + platform::UIReport::count("dismissal"), 0u);
}

// --- ways out of an issue screen ---

struct LeaveRow {
    const char* name;
    bool (*leave)(ConfigurationCheckFlowTest&);
    std::vector<std::uint64_t> results;
    const char* visibleAfter;
};
void PrintTo(const LeaveRow& row, std::ostream* os) { *os << row.name; }

class ConfigurationCheckLeaveTest : public ConfigurationCheckFlowTest, public ::testing::WithParamInterface<LeaveRow> {};

bool askToStop(ConfigurationCheckFlowTest& t, const char* answer) {
    if (!t.ui.tapBarItem("Cancel")) return false;
    t.settle();
    if (!t.ui.tapButton(answer)) return false;
    t.settle();
    return true;
}

TEST_P(ConfigurationCheckLeaveTest, EndsTheCheckWithItsResult) {
    startGateway(wifiWithIssues({3, 5}));
    startCheck(KSMZConnectionTypeWLAN);
    ASSERT_EQ(shownIssueType(), 3);
    ASSERT_TRUE(GetParam().leave(*this)) << ui.lastFailure();
    settle();
    EXPECT_EQ(results(), GetParam().results);
    EXPECT_EQ(visible(), GetParam().visibleAfter);
    EXPECT_TRUE(changesSent().empty());
    if (!GetParam().results.empty()) {
        EXPECT_EQ(check(), nullptr);
        env.fastForwardBy(30.0);  // nothing left running
        EXPECT_EQ(checksSent(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Flow, ConfigurationCheckLeaveTest,
    ::testing::Values(
        LeaveRow{"Back", [](ConfigurationCheckFlowTest& t) { return t.ui.tapBarItem("Back"); },
                 {KSMZConfigurationCheckerResultBack}, "connectionType"},
        LeaveRow{"SwipeBack", [](ConfigurationCheckFlowTest& t) {
                     const bool swiped = t.ui.swipeBack(true);
                     t.settle();
                     return swiped;
                 },
                 {KSMZConfigurationCheckerResultBack}, "connectionType"},
        LeaveRow{"StopInstallation", [](ConfigurationCheckFlowTest& t) { return askToStop(t, "Stop installation"); },
                 {KSMZConfigurationCheckerResultInstallationCancelled}, "KSMZConfigurationResolverViewController"},
        LeaveRow{"ContinueInstallation",
                 [](ConfigurationCheckFlowTest& t) { return askToStop(t, "Continue installation"); }, {},
                 "KSMZConfigurationResolverViewController"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigurationCheckFlowTest, TheStopQuestionReportsItsStateAndActions) {
    startGateway(wifiWithIssues({3}));
    startCheck(KSMZConnectionTypeEthernet);
    ASSERT_TRUE(ui.tapBarItem("Cancel"));
    settle();
    EXPECT_TRUE(reported("action MeshelInstallation/IssueResolution/WpsInactive/Cancel"));
    EXPECT_TRUE(reported("state MeshelInstallation/CancelInstallationConfirmation"));
    ASSERT_TRUE(ui.tapButton("Stop installation"));
    settle();
    EXPECT_TRUE(reported("action MeshelInstallation/CancelInstallationConfirmation/Stop"));
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultInstallationCancelled}));
}

TEST_F(ConfigurationCheckFlowTest, TheBandSteeringLinkOpensItsPage) {
    startGateway(wifiWithIssues({1}));
    startCheck(KSMZConnectionTypeWLAN);
    ASSERT_TRUE(ui.tapButton("What is band steering?")) << ui.lastFailure();
    settle();
    EXPECT_TRUE(reported("action MeshelInstallation/IssueResolution/24GhzInactive/WhatIsBandSteering"));
    auto page = std::dynamic_pointer_cast<platform::SafariViewController>(nav->topViewController()->presentedViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->url(), KSCommonViewControllersFactory::localizedString("configResolverBandSteeringURLString"));
    ASSERT_TRUE(ui.tapBarItem("Done")) << ui.lastFailure();
    settle();
    EXPECT_EQ(visible(), "KSMZConfigurationResolverViewController");
    EXPECT_TRUE(results().empty());
}

TEST_F(ConfigurationCheckFlowTest, AFlowDroppedDuringTheWaitChecksNothingMore) {
    startGateway(wifiWithIssues({3}));
    startCheck(KSMZConnectionTypeWLAN);
    std::weak_ptr<KSMZConfigurationCheckerCoordinator> weakCheck = check();
    tapFix();
    wizard.reset();  // the wizard is closed while the fix settles
    EXPECT_TRUE(weakCheck.expired());
    env.fastForwardBy(3 * kSettle);
    env.runUntilIdle();
    EXPECT_EQ(checksSent(), 1u);
}

// A newer flow launched over the wizard while the check's last read is on its way: what the check's answer starts
// (the switch to the combined view after a merge) is the wizard's own change, so the newer flow's end neither
// waits for it nor stops it.
TEST_F(ConfigurationCheckFlowTest, ACheckAnsweredAfterANewerLaunchSendsItsChangeInItsOwnFlow) {
    startGateway(correctWifi());
    auto wizardFlow = KSFlowScope::launch();
    services()->session()->setPendingCombineViewRequest(true);  // a merge was made before
    sim.injectFault(Fault::delay(2.0).on(kSettingsRead));
    services()->session()->setConnectionType(KSMZConnectionTypeEthernet);
    wizard = std::make_shared<WizardStandIn>(nav, connectionType, services());
    wizard->start();
    ASSERT_TRUE(env.runUntilAdvancing([&] { return sim.heldRequestCount() == 1; }, 5)) << "no check";

    auto newerFlow = KSFlowScope::launch();
    sim.injectFault(Fault::delay(5.0).on(kCombinedView));
    ASSERT_TRUE(env.runUntilAdvancing([&] { return calls(kCombinedView).size() == 1; }, 5)) << "no combined view";
    newerFlow->endReads();
    bool newerEnded = false;
    newerFlow->performWhenRequestsEnd([&] { newerEnded = true; });
    env.runUntilIdle();
    EXPECT_TRUE(newerEnded) << "the newer flow's end waits for the wizard's change";
    newerFlow->close();

    settle(6.0);
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    EXPECT_EQ(visible(), "placement");
    EXPECT_FALSE(services()->session()->pendingCombineViewRequest());
    EXPECT_TRUE(wizardFlow->isOpen());
}

// The re-check after a fix shows its overlay over the check's own issue screen, not over whatever stands on top of
// the navigation controller: with another screen pushed above the issue screen meanwhile, it waits (reading
// nothing) until the issue screen is on screen again.
TEST_F(ConfigurationCheckFlowTest, TheRecheckShowsOnItsOwnScreenNotOnAScreenPushedAboveIt) {
    startGateway(wifiWithIssues({3}));
    startCheck(KSMZConnectionTypeWLAN);
    ASSERT_EQ(shownIssueType(), 3);
    tapFix();
    auto above = std::make_shared<platform::ViewController>();
    above->setDebugName("above");
    nav->pushViewController(above, false);
    waitForRecheck();
    EXPECT_EQ(checksSent(), 1u) << "the re-check ran over another screen";
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(visible(), "above");

    nav->popViewController(false);
    settle(2.0);
    EXPECT_EQ(checksSent(), 2u);
    EXPECT_EQ(results(), (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultDone}));
    EXPECT_EQ(visible(), "placement");
}

// A check with nowhere to show its overlay (or nothing to check with) ends its step at once, as a cancelled
// check, instead of leaving the wizard waiting; nothing is sent.
TEST_F(ConfigurationCheckFlowTest, ACheckThatCannotStartEndsWithBack) {
    startGateway(wifiWithIssues({3}));
    const std::pair<const char*, std::function<std::shared_ptr<KSMZConfigurationCheckerCoordinator>()>> cases[] = {
        {"no navigation controller",
         [&] {
             return std::make_shared<KSMZConfigurationCheckerCoordinator>(
                 KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nullptr), services());
         }},
        {"a modal presenter without a screen",
         [&] {
             return std::make_shared<KSMZConfigurationCheckerCoordinator>(
                 KSViewPresenterFactory::makeModalPresenterWithPresentingViewController(nullptr), services());
         }},
        {"no services",
         [&] {
             return std::make_shared<KSMZConfigurationCheckerCoordinator>(
                 KSViewPresenterFactory::makeDetailsPresenterWithNavigationController(nav), nullptr);
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        auto check = make();
        std::vector<std::uint64_t> ended;
        check->finishFlow = [&ended](std::uint64_t result) { ended.push_back(result); };
        check->start();
        settle(2.0);
        EXPECT_EQ(ended, (std::vector<std::uint64_t>{KSMZConfigurationCheckerResultBack}));
        EXPECT_EQ(nav->presentedViewController(), nullptr);
    }
    EXPECT_EQ(checksSent(), 0u);
}

}  // namespace
