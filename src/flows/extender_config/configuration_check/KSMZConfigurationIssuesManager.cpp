#include "flows/extender_config/configuration_check/KSMZConfigurationIssuesManager.h"

#include <algorithm>

namespace kestrune {

void KSMZConfigurationIssuesManager::addFoundIssues(const std::optional<KSWLANConfigurationIssues>& found) {
    if (!found) return;
    KSWLANConfigurationIssues next;
    for (const auto& issue : *found)
        if (issue) next.push_back(issue);
    if (!issues_.empty()) {
        for (const auto& issue : next) {
            const bool skippedBefore = std::any_of(issues_.begin(), issues_.end(), [&issue](const auto& old) {
                return old->type() == issue->type() && old->isSkipped();
            });
            if (skippedBefore) issue->setSkipped(true);  // no effect on a critical issue
        }
    }
    std::stable_sort(next.begin(), next.end(), [](const auto& a, const auto& b) {
        if (a->isCritical() != b->isCritical()) return a->isCritical();
        return a->sortOrder() < b->sortOrder();
    });
    issues_ = std::move(next);
}

KSWLANConfigurationIssues KSMZConfigurationIssuesManager::issuesToResolve() const {
    KSWLANConfigurationIssues out;
    for (const auto& issue : issues_)
        if (!issue->isSkipped()) out.push_back(issue);
    return out;
}

std::shared_ptr<KSWLANConfigurationIssue> KSMZConfigurationIssuesManager::firstIssueToResolve() const {
    for (const auto& issue : issues_)
        if (!issue->isSkipped()) return issue;
    return nullptr;
}

bool KSMZConfigurationIssuesManager::hasMergeConfigurationsIssue() const {
    return std::any_of(issues_.begin(), issues_.end(), [](const auto& issue) {
        return issue->type() == KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch;
    });
}

std::shared_ptr<KSWLANConfigurationIssue> KSMZConfigurationIssuesManager::unresolvedIssueOfType(std::uint64_t type) const {
    for (const auto& issue : issues_)
        if (!issue->isSkipped() && issue->type() == type) return issue;
    return nullptr;
}

}  // namespace kestrune
