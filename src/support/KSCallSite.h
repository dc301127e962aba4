#pragma once
// Where a call was made: the file, the function and the line of the caller, for reports that must name who did
// something (a flow scope guessed, a report let through). Used as a defaulted last parameter,
// `KSCallSite site = KSCallSite::current()`, it names the caller of the function that declares it.
//
// It is std::source_location where the standard library offers it, and the same small interface built on the
// compiler's own call-site builtins where it does not (clang before 15 with libstdc++). The function's name is
// then the bare name ("launchFlow") instead of the qualified one; the file and line are the same.

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>

namespace kestrune {
using KSCallSite = std::source_location;
}  // namespace kestrune

#else

#include <cstdint>

namespace kestrune {

class KSCallSite {
public:
    static constexpr KSCallSite current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                        std::uint_least32_t line = __builtin_LINE()) noexcept {
        KSCallSite site;
        site.file_ = file;
        site.function_ = function;
        site.line_ = line;
        return site;
    }
    constexpr KSCallSite() noexcept = default;
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr std::uint_least32_t column() const noexcept { return 0; }

private:
    const char* file_ = "";
    const char* function_ = "";
    std::uint_least32_t line_ = 0;
};

}  // namespace kestrune

#endif
