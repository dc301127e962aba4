/*
 * Lenient readings of text as a saturating integer or a boolean, and small string helpers; nothing
 * is shared between calls.
 */
#include "support/KSText.h"

#include <cctype>
#include <limits>

namespace kestrune {
namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::int64_t ks_integerValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        if (!negative) {
            // Tests value*10+digit > kMax without overflowing: "99999999999999999999" returns
            // kMax.
            if (value > (kMax - digit) / 10) return kMax;
            value = value * 10 + digit;
        } else {
            // Negatives are built downward from zero, so the minimum, larger in magnitude than the
            // maximum, is reachable: "-9223372036854775808" gives kMin exactly.
            if (value < (kMin + digit) / 10) return kMin;
            value = value * 10 - digit;
        }
    }
    return value;
}

bool ks_boolValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

bool ks_isNotEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

std::string ks_stringFromBool(bool value) { return value ? "YES" : "NO"; }

std::size_t countOccurencesOfSubstring(std::string_view haystack, std::string_view needle) {
    // The search advances by the needle's length, so an empty needle would match at the same place
    // forever.
    if (needle.empty()) return 0;
    std::size_t count = 0;
    // Searching again past the whole match keeps counts non-overlapping: "aaaa" holds "aa" twice.
    for (size_t at = haystack.find(needle); at != std::string_view::npos; at = haystack.find(needle, at + needle.size()))
        ++count;
    return count;
}

}  // namespace kestrune
