#pragma once
// Whether this build runs under the address, undefined-behaviour or thread sanitizer: every run is several times
// slower there, and the address and thread sanitizers reserve far more address space than a plain process.

namespace kestrune::testing {

constexpr bool sanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(undefined_behavior_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

}  // namespace kestrune::testing
