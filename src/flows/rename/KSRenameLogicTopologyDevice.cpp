#include "flows/rename/KSRenameLogicTopologyDevice.h"

#include "support/KSLogger.h"

namespace kestrune {

const std::regex* KSRenameLogicTopologyDevice::regularExpression() {
    if (!regularExpression_) {
        try {
            regularExpression_.emplace(kNamePattern, std::regex::ECMAScript);
        } catch (const std::regex_error&) {
            KSLogDebug("Could not create NSRegularExpression (something wrong with the pattern?");
            return nullptr;
        }
    }
    return &*regularExpression_;
}

KSRenameCheckResult KSRenameLogicTopologyDevice::checkRulesForName(const std::string& name,
                                                                   const std::string& currentName) {
    const auto common = checkCommonRules(name, currentName);
    if (common != KSRenameCheckResultValid) return common;
    const auto* pattern = regularExpression();
    if (!pattern) return KSRenameCheckResultInvalidCharacters;
    return std::regex_match(name, *pattern) ? KSRenameCheckResultValid : KSRenameCheckResultInvalidCharacters;
}

}  // namespace kestrune
