#pragma once
// The naming rules of network nodes: not empty, changed, at most 32 UTF-16 units, and a host-name-like
// pattern: an ASCII letter first, then ASCII letters, digits and hyphens, not ending with a hyphen.
//
//   auto rules = std::make_shared<KSRenameLogicTopologyDevice>();
//   rules->checkRulesForName("Meshel-2", "Meshel");   // Valid
//   rules->checkRulesForName("2nd", "Meshel");        // InvalidCharacters
//
// Trap: the pattern is compiled on the first check that reaches it and kept; a name that is too long never
// reaches the pattern.
#include <memory>
#include <optional>
#include <regex>

#include "flows/rename/KSRenameLogicProtocol.h"

namespace kestrune {

class KSRenameLogicTopologyDevice : public KSRenameLogicProtocol {
public:
    static constexpr const char* kNamePattern = "^([A-Za-z]([A-Za-z0-9]|[A-Za-z0-9-]+[A-Za-z0-9])?)$";

    KSRenameCheckResult checkRulesForName(const std::string& name, const std::string& currentName) override;
    /// The compiled pattern, made on first use; null when it cannot be compiled.
    const std::regex* regularExpression();

private:
    std::optional<std::regex> regularExpression_;
};

}  // namespace kestrune
