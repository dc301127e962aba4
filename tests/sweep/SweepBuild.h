#pragma once
// What the build says about the sweep's cost: under the address, undefined-behaviour or thread sanitizer every
// run of the host is several times slower, so the sweep runs a fixed share of its cases there.

namespace sweep {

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

}  // namespace sweep
