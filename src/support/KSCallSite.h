#pragma once
// Where a call was made: the file, the function and the line of the caller, for reports that must name who did
// something (a flow scope guessed, a report let through). Used as a defaulted last parameter,
// `KSCallSite site = KSCallSite::current()`, it names the caller of the function that declares it.
//
// It is a type of the library's functions' signatures, so it is the same class whichever compiler and standard
// library include it (an app built with clang++ links against the library built with g++): built on the call-site
// builtins both compilers have, whatever the standard library offers. The function's name is the bare name the
// compiler gives ("launchFlow", "TestBody"; a constructor's is its class's, a lambda's "operator()", and g++ adds a
// function template's arguments), not the qualified one; the column is not known (0), as g++ has no builtin for it.
#include <cstdint>

namespace kestrune {

class KSCallSite {
public:
    static constexpr KSCallSite current(const char* file = __builtin_FILE(),
                                        const char* function = __builtin_FUNCTION(),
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
