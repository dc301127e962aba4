#pragma once
// Keeps the issues of the latest Wi-Fi configuration check for the check flow: orders them for resolution
// (critical first, then the merge of the two networks, otherwise in the check's order), carries the user's
// skips over to the next check, and answers which issue comes next.
//
//   manager->addFoundIssues(issues);            // replaces the list; a type skipped before stays skipped
//   if (auto next = manager->firstIssueToResolve()) ... open its screen ...
//
// Traps: a skip carries over only to an issue that is not critical (a connection type that made it critical
// wins). A skipped merge issue still counts for hasMergeConfigurationsIssue().
#include <cstdint>
#include <memory>
#include <optional>

#include "services/KSWLANConfigurationChecker.h"

namespace kestrune {

class KSMZConfigurationIssuesManager {
public:
    const KSWLANConfigurationIssues& issues() const { return issues_; }

    void reset() { issues_.clear(); }
    /// Takes the issues of a new check; nullopt changes nothing.
    void addFoundIssues(const std::optional<KSWLANConfigurationIssues>& issues);

    /// The issues not skipped, in list order.
    KSWLANConfigurationIssues issuesToResolve() const;
    std::shared_ptr<KSWLANConfigurationIssue> firstIssueToResolve() const;
    bool hasIssuesToResolve() const { return firstIssueToResolve() != nullptr; }
    /// A merge issue (type 0) is in the list, skipped or not.
    bool hasMergeConfigurationsIssue() const;
    /// The first issue to resolve of that type, or null.
    std::shared_ptr<KSWLANConfigurationIssue> unresolvedIssueOfType(std::uint64_t type) const;

private:
    KSWLANConfigurationIssues issues_;
};

}  // namespace kestrune
