#pragma once
// Fills a log or text template by substitution: each conversion ("%@", "%s", "%d", "%ld", "%lu", "%f", "%.1f",
// ...) takes the next argument, converted to text; "%%" is a percent sign. The template is never handed to
// printf, so text that comes from outside (a device name, a gateway answer) cannot change what is printed.
//
//   KSFormat("Storing gateway credentials, username=%@", userName)
//   KSFormat("%@: retry after delay [%.1f], with state: %@", name, 5.0, "KSOperationStateStart")
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestrune {

namespace detail {

struct FormatArg {
    std::string text;        // for %@, %s and integer conversions
    std::optional<double> number;  // set for arithmetic values, used by %f conversions
};

inline FormatArg toFormatArg(const std::string& v) { return {v, std::nullopt}; }
inline FormatArg toFormatArg(std::string_view v) { return {std::string(v), std::nullopt}; }
inline FormatArg toFormatArg(const char* v) { return {v ? std::string(v) : std::string("(null)"), std::nullopt}; }
inline FormatArg toFormatArg(bool v) { return {v ? "1" : "0", v ? 1.0 : 0.0}; }
inline FormatArg toFormatArg(const std::optional<std::string>& v) {
    return {v ? *v : std::string("(null)"), std::nullopt};
}
inline FormatArg toFormatArg(std::nullptr_t) { return {"(null)", std::nullopt}; }
template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
FormatArg toFormatArg(T v) {
    std::ostringstream out;
    if constexpr (std::is_floating_point_v<T>) {
        out << v;
    } else if constexpr (sizeof(T) == 1) {
        out << static_cast<int>(v);
    } else {
        out << v;
    }
    return {out.str(), static_cast<double>(v)};
}

std::string formatWith(std::string_view format, const std::vector<FormatArg>& args);

}  // namespace detail

template <typename... Args>
std::string KSFormat(std::string_view format, const Args&... args) {
    return detail::formatWith(format, std::vector<detail::FormatArg>{detail::toFormatArg(args)...});
}

}  // namespace kestrune
