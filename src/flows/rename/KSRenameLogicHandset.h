#pragma once
// The naming rules of telephone handsets: not empty, changed, at most 32 UTF-16 units; any characters.
//
//   KSRenameLogicHandset().checkRulesForName("Téléphone salon", "DECT 1");   // Valid
#include "flows/rename/KSRenameLogicProtocol.h"

namespace kestrune {

class KSRenameLogicHandset : public KSRenameLogicProtocol {
public:
    KSRenameCheckResult checkRulesForName(const std::string& name, const std::string& currentName) override {
        return checkCommonRules(name, currentName);
    }
};

}  // namespace kestrune
