#include "HostNumbers.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

namespace kestrune::host {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` is written as a decimal number: an optional sign, digits with at most one point (at least one
// digit), and an optional exponent with digits. Everything else a library parser would take (hexadecimal,
// "inf", "nan", blanks around it) is left out.
bool isDecimalText(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    std::size_t digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        if (isDigit(text[at])) {
            ++digits;
        } else if (text[at] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        const std::size_t exponentStart = at;
        while (at < text.size() && isDigit(text[at])) ++at;
        if (at == exponentStart) return false;
    }
    return at == text.size();
}

}  // namespace

std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<double> parseDecimalNumber(std::string_view text, double min, double max) {
    if (!isDecimalText(text)) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::string formatBound(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace kestrune::host
