#include "model/KSWLANConfigurationIssue.h"

namespace kestrune {

std::optional<std::string> KSWLANConfigurationIssue::stringFromType(std::uint64_t type) {
    switch (type) {
        case KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch: return "RangesConfigurationsDoNotMatch";
        case KSWLANConfigurationIssueTypeNotActiveRange_2_4GHz: return "NotActiveRange_2_4GHz";
        case KSWLANConfigurationIssueTypeNotActiveRange_5GHz: return "NotActiveRange_5GHz";
        case KSWLANConfigurationIssueTypeNotActiveWPS: return "NotActiveWPS";
        case KSWLANConfigurationIssueTypeHidden_5GHz: return "Hidden_5GHz";
        case KSWLANConfigurationIssueTypeHidden_2_4GHz: return "Hidden_2_4GHz";
        default: return std::nullopt;
    }
}

std::optional<std::string> KSWLANConfigurationIssue::analyticsStateForType(std::uint64_t type) {
    switch (type) {
        case KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch:
            return "MeshelInstallation/IssueResolution/ChannelsDiffer";
        case KSWLANConfigurationIssueTypeNotActiveRange_2_4GHz: return "MeshelInstallation/IssueResolution/24GhzInactive";
        case KSWLANConfigurationIssueTypeNotActiveRange_5GHz: return "MeshelInstallation/IssueResolution/5GhzInactive";
        case KSWLANConfigurationIssueTypeNotActiveWPS: return "MeshelInstallation/IssueResolution/WpsInactive";
        case KSWLANConfigurationIssueTypeHidden_5GHz: return "MeshelInstallation/IssueResolution/5GhzHidden";
        case KSWLANConfigurationIssueTypeHidden_2_4GHz: return "MeshelInstallation/IssueResolution/24GhzHidden";
        default: return std::nullopt;
    }
}

void KSWLANConfigurationIssue::setSkipped(bool skipped) {
    if (critical_) return;
    skipped_ = skipped;
}

std::string KSWLANConfigurationIssue::description() const {
    return "KSWLANConfigurationIssue: type: " + stringFromType(type_).value_or("(null)") +
           "; critical: " + (critical_ ? "YES" : "NO") + "; skipped: " + (skipped_ ? "YES" : "NO");
}

}  // namespace kestrune
