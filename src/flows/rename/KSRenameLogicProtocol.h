#pragma once
// The naming rules of the rename step: one check of a typed name against the current one.
//
//   KSRenameLogicTopologyDevice rules;
//   rules.checkRulesForName("Living-room", "Tablet");   // KSRenameCheckResultValid
//   rules.checkRulesForName("", "Tablet");              // KSRenameCheckResultEmpty
//
// Lengths are counted in UTF-16 code units, as the gateway and the phone count them: an emoji outside the
// basic plane counts 2.
#include <cstdint>
#include <string>

namespace kestrune {

enum KSRenameCheckResult : std::uint64_t {
    KSRenameCheckResultValid = 0,
    KSRenameCheckResultEmpty = 1,
    KSRenameCheckResultUnchanged = 2,
    KSRenameCheckResultTooLong = 3,
    KSRenameCheckResultInvalidCharacters = 4,
};

/// The longest name the gateway accepts, in UTF-16 code units.
inline constexpr std::size_t kKSRenameMaximumLength = 32;

class KSRenameLogicProtocol {
public:
    virtual ~KSRenameLogicProtocol() = default;
    virtual KSRenameCheckResult checkRulesForName(const std::string& name, const std::string& currentName) = 0;

    /// The UTF-16 length of a UTF-8 text (a malformed byte counts as one unit).
    static std::size_t utf16Length(const std::string& text);
    /// Steps shared by every rule set: empty, unchanged, too long; Valid when none applies.
    static KSRenameCheckResult checkCommonRules(const std::string& name, const std::string& currentName);
};

}  // namespace kestrune
