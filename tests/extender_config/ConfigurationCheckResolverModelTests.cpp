// The issue screen's model: texts, icon, buttons and links by issue type and connection type.
#include <gtest/gtest.h>

#include "client/KSSession.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewController.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationResolverViewModel.h"
#include "flows/extender_config/configuration_check/KSRangesSettingsMergeConfirmationCoordinator.h"
#include "flows/extender_setup/KSMZViewControllersFactory.h"
#include "services/KSWLANConfigurationChecker.h"

using namespace kestrune;

namespace {

struct ModelRow {
    const char* name;
    std::uint64_t type;
    std::uint64_t connectionType;
    const char* titleKey;
    const char* detailsKey;
    const char* buttonKey;
    const char* analyticsAction;
    bool bandSteering;
    bool critical;
};
void PrintTo(const ModelRow& row, std::ostream* os) { *os << row.name; }

class ConfigurationResolverModelTest : public ::testing::TestWithParam<ModelRow> {};

TEST_P(ConfigurationResolverModelTest, TextsIconAndButtonsFollowTheIssueAndTheConnectionType) {
    const auto& row = GetParam();
    auto session = std::make_shared<KSSession>();
    session->setConnectionType(row.connectionType);
    auto checker = std::make_shared<KSWLANConfigurationChecker>(nullptr, session);
    KSMZConfigurationResolverViewModel model(checker->makeConfigurationIssueOfType(row.type), checker, session);
    EXPECT_EQ(model.titleKey(), row.titleKey);
    EXPECT_EQ(model.detailsKey(), row.detailsKey);
    EXPECT_EQ(model.actionButtonTitleKey(), row.buttonKey);
    EXPECT_EQ(model.actionButtonAnalyticsAction(), row.analyticsAction);
    EXPECT_EQ(model.showBandSteeringButton(), row.bandSteering);
    EXPECT_EQ(model.needsConfirmation(), row.type == 0);
    EXPECT_EQ(model.configurationIssue()->isCritical(), row.critical);
    EXPECT_EQ(model.hasSkipButton(), !row.critical);
    EXPECT_EQ(model.severityIconName(), row.critical ? "exclamationRed" : "exclamationOrange");
    EXPECT_NE(model.severityIcon(), nullptr);
    EXPECT_NE(model.title(), std::optional<std::string>(row.titleKey));  // the table has a text for each key
    EXPECT_NE(model.details(), std::optional<std::string>(row.detailsKey));
    EXPECT_NE(model.actionButtonTitle(), std::optional<std::string>(row.buttonKey));
    model.skip();
    EXPECT_EQ(model.configurationIssue()->isSkipped(), !row.critical);
}

INSTANTIATE_TEST_SUITE_P(
    Resolver, ConfigurationResolverModelTest,
    ::testing::Values(
        ModelRow{"Merge_Ethernet", 0, 1, "configResolverIssueTitle_MergeSeparateWLANs",
                 "configResolverIssueDetails_MergeSeparateWLANs", "configResolverIssueBtnTitle_MergeSeparateWLANs",
                 "MergeChannels", true, false},
        ModelRow{"Radio24_WLAN", 1, 2, "configResolverIssueTitle_2.4GHz_NotActive",
                 "configResolverIssueDetails_2.4GHz_NotActive", "configResolverIssueBtnTitle_2.4GHz_NotActive",
                 "Activate24Ghz", true, false},
        ModelRow{"Radio5_Ethernet", 2, 1, "configResolverIssueTitle_5GHz_NotActive",
                 "configResolverIssueDetails_E_5GHz_NotActive", "configResolverIssueBtnTitle_5GHz_NotActive",
                 "Activate5Ghz", true, false},
        ModelRow{"Radio5_WLAN", 2, 2, "configResolverIssueTitle_5GHz_NotActive",
                 "configResolverIssueDetails_W_5GHz_NotActive", "configResolverIssueBtnTitle_5GHz_NotActive",
                 "Activate5Ghz", false, true},
        ModelRow{"WPS_Ethernet", 3, 1, "configResolverIssueTitle_ActivateWPS", "configResolverIssueDetails_E_ActivateWPS",
                 "configResolverIssueBtnTitle_ActivateWPS", "ActivateWps", false, false},
        ModelRow{"WPS_WLAN", 3, 2, "configResolverIssueTitle_ActivateWPS", "configResolverIssueDetails_W_ActivateWPS",
                 "configResolverIssueBtnTitle_ActivateWPS", "ActivateWps", false, true},
        // Not chosen counts as "not Ethernet" for the texts.
        ModelRow{"Hidden5_NotChosen", 4, 0, "configResolverIssueTitle_5GHz_Hidden",
                 "configResolverIssueDetails_W_5GHz_Hidden", "configResolverIssueBtnTitle_5GHz_Hidden", "Unhide5Ghz",
                 false, false},
        ModelRow{"Hidden5_WLAN", 4, 2, "configResolverIssueTitle_5GHz_Hidden", "configResolverIssueDetails_W_5GHz_Hidden",
                 "configResolverIssueBtnTitle_5GHz_Hidden", "Unhide5Ghz", false, true},
        ModelRow{"Hidden24_WLAN", 5, 2, "configResolverIssueTitle_2.4GHz_Hidden",
                 "configResolverIssueDetails_2.4GHz_Hidden", "configResolverIssueBtnTitle_2.4GHz_Hidden", "Unhide24Ghz",
                 false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigurationCheckScreens, TheFactoryMakesANewUnloadedScreenEachTime) {
    auto first = KSMZViewControllersFactory::configurationResolverViewController();
    auto second = KSMZViewControllersFactory::configurationResolverViewController();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isViewLoaded());
    auto confirmation = KSMZViewControllersFactory::issueResolverConfirmationViewController();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_NE(confirmation, KSMZViewControllersFactory::issueResolverConfirmationViewController());
    EXPECT_FALSE(confirmation->isViewLoaded());
    // Without an issue the screen reports the fallback state.
    EXPECT_EQ(first->analyticsState(), "UNKNOWN");
}

}  // namespace
