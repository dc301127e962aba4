// The issues manager of the Wi-Fi configuration check: the order for resolution and the skips carried over from
// one check to the next.
#include <gtest/gtest.h>

#include "client/KSSession.h"
#include "flows/extender_config/configuration_check/KSMZConfigurationIssuesManager.h"
#include "services/KSWLANConfigurationChecker.h"

using namespace kestrune;

namespace {

/// Issues of these types, in this order, rated for the connection type as the checker rates them.
KSWLANConfigurationIssues issuesFor(std::uint64_t connectionType, std::initializer_list<std::uint64_t> types) {
    auto severity = KSWLANConfigurationChecker::issueSeverityCheckerForConnectionType(connectionType);
    KSWLANConfigurationIssues out;
    for (auto type : types)
        out.push_back(std::make_shared<KSWLANConfigurationIssue>(type, severity && severity->configurationIssueIsCriticalForIssueType(type)));
    return out;
}

std::string types(const KSWLANConfigurationIssues& issues) {
    std::string out;
    for (const auto& issue : issues) out += (out.empty() ? "" : " ") + std::to_string(issue->type());
    return out;
}

TEST(ConfigurationIssuesManager, OrdersCriticalFirstThenTheMergeThenTheCheckOrder) {
    KSMZConfigurationIssuesManager manager;
    manager.addFoundIssues(issuesFor(KSMZConnectionTypeWLAN, {3, 4, 1, 2, 0, 5}));
    EXPECT_EQ(types(manager.issues()), "3 4 2 0 1 5");
    manager.addFoundIssues(issuesFor(KSMZConnectionTypeEthernet, {3, 4, 1, 2, 0, 5}));
    EXPECT_EQ(types(manager.issues()), "0 3 4 1 2 5");
    manager.addFoundIssues(issuesFor(KSMZConnectionTypeNotChosen, {3, 5}));
    EXPECT_EQ(types(manager.issues()), "3 5");
    EXPECT_EQ(manager.firstIssueToResolve()->type(), 3u);
}

TEST(ConfigurationIssuesManager, SkipsCarryOverOnlyToIssuesThatAreNotCritical) {
    KSMZConfigurationIssuesManager manager;
    manager.addFoundIssues(issuesFor(KSMZConnectionTypeEthernet, {3, 4, 0}));
    manager.unresolvedIssueOfType(4)->setSkipped(true);
    manager.unresolvedIssueOfType(0)->setSkipped(true);
    EXPECT_EQ(types(manager.issuesToResolve()), "3");

    manager.addFoundIssues(issuesFor(KSMZConnectionTypeEthernet, {4, 0, 5}));  // a new check: new objects
    EXPECT_EQ(types(manager.issuesToResolve()), "5");
    EXPECT_EQ(manager.unresolvedIssueOfType(4), nullptr);

    manager.addFoundIssues(issuesFor(KSMZConnectionTypeWLAN, {4, 0}));  // now type 4 must be fixed
    EXPECT_EQ(types(manager.issuesToResolve()), "4");
    EXPECT_TRUE(manager.firstIssueToResolve()->isCritical());
    EXPECT_FALSE(manager.firstIssueToResolve()->isSkipped());
}

TEST(ConfigurationIssuesManager, ASkippedMergeStillCountsButIsNeverNext) {
    KSMZConfigurationIssuesManager manager;
    EXPECT_FALSE(manager.hasIssuesToResolve());
    EXPECT_EQ(manager.firstIssueToResolve(), nullptr);
    manager.addFoundIssues(issuesFor(KSMZConnectionTypeEthernet, {0, 5}));
    for (const auto& issue : manager.issues()) issue->setSkipped(true);
    EXPECT_TRUE(manager.hasMergeConfigurationsIssue());
    EXPECT_FALSE(manager.hasIssuesToResolve());
    EXPECT_EQ(manager.firstIssueToResolve(), nullptr);
    EXPECT_EQ(manager.unresolvedIssueOfType(0), nullptr);

    manager.addFoundIssues(std::nullopt);  // nothing changes
    EXPECT_EQ(types(manager.issues()), "0 5");
    manager.addFoundIssues(KSWLANConfigurationIssues{});  // an empty check empties the list
    EXPECT_TRUE(manager.issues().empty());
    EXPECT_FALSE(manager.hasMergeConfigurationsIssue());
    manager.addFoundIssues(issuesFor(KSMZConnectionTypeEthernet, {0}));
    manager.reset();
    EXPECT_TRUE(manager.issues().empty());
}

}  // namespace
