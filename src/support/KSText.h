#pragma once
// Small text helpers with the platform's semantics, shared by every layer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

/// The platform's lenient integer reading of a text: leading blanks skipped, an optional sign and the leading
/// run of digits read, the rest ignored; no digits gives 0; overflow saturates.
std::int64_t ks_integerValue(std::string_view text);
/// The platform's boolean reading of a text: blanks, a sign and leading zeros skipped, then true when the first
/// character is Y, y, T, t or 1-9.
bool ks_boolValue(std::string_view text);
/// True for a present, non-empty text.
bool ks_isNotEmpty(const std::optional<std::string>& text);
/// "YES" or "NO".
std::string ks_stringFromBool(bool value);
/// Non-overlapping occurrences of `needle` in `haystack` (0 for an empty needle).
std::size_t countOccurencesOfSubstring(std::string_view haystack, std::string_view needle);

}  // namespace kestrune
