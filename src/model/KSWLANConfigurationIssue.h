#pragma once
// One deviation of the gateway's Wi-Fi settings from what an extender needs, found by the Wi-Fi configuration
// check. Whether it is critical (must be fixed, cannot be skipped) is decided when it is made, from how the
// extender will join.
//
//   auto issue = std::make_shared<KSWLANConfigurationIssue>(KSWLANConfigurationIssueTypeNotActiveWPS, true);
//   issue->setSkipped(true);          // ignored: a critical issue cannot be skipped
//   issue->analyticsState();          // "MeshelInstallation/IssueResolution/WpsInactive"
//
// Traps: `configurationData` is set only on a merge issue (type 0), to the 5 GHz settings the merge copies
// onto 2.4 GHz. Main thread only, like the flows that hold it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "requests/meshel/KSWLANConfigurationData.h"

namespace kestrune {

enum KSWLANConfigurationIssueType : std::uint64_t {
    KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch = 0,  // 2.4 and 5 GHz differ
    KSWLANConfigurationIssueTypeNotActiveRange_2_4GHz = 1,
    KSWLANConfigurationIssueTypeNotActiveRange_5GHz = 2,
    KSWLANConfigurationIssueTypeNotActiveWPS = 3,
    KSWLANConfigurationIssueTypeHidden_5GHz = 4,
    KSWLANConfigurationIssueTypeHidden_2_4GHz = 5,
};

class KSWLANConfigurationIssue {
public:
    KSWLANConfigurationIssue(std::uint64_t type, bool isCritical) : type_(type), critical_(isCritical) {}

    /// The type's name for log lines ("NotActiveWPS"), or nullopt for an unknown type.
    static std::optional<std::string> stringFromType(std::uint64_t type);
    /// The analytics state of an issue screen of this type, or nullopt for an unknown type.
    static std::optional<std::string> analyticsStateForType(std::uint64_t type);

    std::uint64_t type() const { return type_; }
    bool isCritical() const { return critical_; }
    bool isSkipped() const { return skipped_; }
    /// Changes the flag only on an issue that is not critical.
    void setSkipped(bool skipped);
    /// 0 for the merge issue, 1 for every other type: the merge is resolved first among equals.
    std::uint64_t sortOrder() const { return type_ == KSWLANConfigurationIssueTypeRangesConfigurationsDoNotMatch ? 0 : 1; }

    const std::shared_ptr<const KSWLANConfigurationData>& configurationData() const { return configurationData_; }
    void setConfigurationData(std::shared_ptr<const KSWLANConfigurationData> data) { configurationData_ = std::move(data); }

    std::optional<std::string> analyticsState() const { return analyticsStateForType(type_); }
    /// "KSWLANConfigurationIssue: type: NotActiveWPS; critical: YES; skipped: NO"
    std::string description() const;

private:
    const std::uint64_t type_;
    const bool critical_;
    bool skipped_ = false;
    std::shared_ptr<const KSWLANConfigurationData> configurationData_;
};

}  // namespace kestrune
