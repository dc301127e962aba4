#pragma once
// Which Wi-Fi configuration issues are critical, by how the extender joins the home network: over Ethernet
// nothing is critical; over Wi-Fi the 5 GHz access point, WPS and the 5 GHz network name must be fixed.
//
//   auto checker = KSWLANConfigurationChecker::issueSeverityCheckerForConnectionType(session->connectionType());
//   bool critical = checker && checker->configurationIssueIsCriticalForIssueType(type);
//
// Trap: a connection type that is not chosen has no checker (nullptr): nothing is critical then.
#include <cstdint>

namespace kestrune {

class KSConfigurationIssueSeverityCheckerProtocol {
public:
    virtual ~KSConfigurationIssueSeverityCheckerProtocol() = default;
    virtual bool configurationIssueIsCriticalForIssueType(std::uint64_t type) const = 0;
};

/// The extender is cabled: no issue is critical.
class KSEthernetConfigurationIssueSeverityChecker : public KSConfigurationIssueSeverityCheckerProtocol {
public:
    bool configurationIssueIsCriticalForIssueType(std::uint64_t) const override { return false; }
};

/// The extender joins by Wi-Fi: types 2, 3 and 4 are critical, and every type this code does not know.
class KSWLANConfigurationIssueSeverityChecker : public KSConfigurationIssueSeverityCheckerProtocol {
public:
    bool configurationIssueIsCriticalForIssueType(std::uint64_t type) const override {
        return type > 5 || ((0x1cu >> type) & 1u) != 0;
    }
};

}  // namespace kestrune
