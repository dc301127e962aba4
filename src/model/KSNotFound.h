#pragma once
// The value that stands for "no integer" wherever a count, index, port, channel or brightness can be absent.
#include <cstdint>
#include <limits>

namespace kestrune {

inline constexpr std::int64_t NSNotFound = std::numeric_limits<std::int64_t>::max();

}  // namespace kestrune
