#pragma once
// Numbers as the terminal host reads them from its user, on the command line and at the console: written out in
// decimals and nothing else ("2", "0.5", "-3", "1e3"), finite, and within the range the caller gives. "abc",
// "5x", "nan", "inf", "0x10", " 7" and "" are no numbers: the caller refuses them and says what it takes, never
// reading them as 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune::host {

/// A whole number from `min` to `max` ("3", "-1"); nothing for anything else, a fraction included.
std::optional<std::int64_t> parseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max);

/// A finite decimal number from `min` to `max` ("0.5", "60", "1e-3"); nothing for anything else.
std::optional<double> parseDecimalNumber(std::string_view text, double min, double max);

/// "0", "0.5", "100": a bound as the host writes it in a refusal.
std::string formatBound(double value);

}  // namespace kestrune::host
