#!/usr/bin/env bash
# Installs the library into a temporary prefix, then, outside the source tree and against that prefix alone
# (find_package(Kestrune) with CMAKE_PREFIX_PATH): builds and runs the example of README.md's section "Using the
# library in an app", taken from its ```cmake and ```cpp blocks as written; builds and runs it again with the other
# compiler (clang++, against the package the g++ build installed: an installed header means one thing whoever
# includes it), beside one more program that calls a function taking its caller's site (KSCallSite) and checks
# what the library reports of it; and compiles one file that includes every installed header (each resolves inside
# the prefix and the package's dependencies). KS_CHECK_EACH_HEADER=1 also compiles each installed header in a file
# of its own (it includes what it uses; a quarter of an hour of CPU with an empty compiler cache, so not in CI).
# Builds the libraries in ${KS_BUILD_DIR:-build}, reusing what is built there (in CI, the plain build's objects).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
build_dir=${KS_BUILD_DIR:-build}
KS_TARGETS="kestrune kestrune_platform" bash scripts/build.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
echo "Installed into a temporary prefix: $(find "$prefix/lib" -name '*.a' | wc -l) libraries," \
    "$(find "$prefix/include" -name '*.h' | wc -l) headers, $(find "$prefix/share/kestrune/resources" -type f | wc -l)" \
    "resource files"

# The README's example: the section's ```cmake block is its CMakeLists.txt, its ```cpp block its main.cpp.
mkdir -p "$work/example"
awk -v dir="$work/example" '
    /^## / { inSection = ($0 == "## Using the library in an app") }
    !inSection { next }
    /^```cmake$/ { out = dir "/CMakeLists.txt"; blocks++; next }
    /^```cpp$/ { out = dir "/main.cpp"; blocks++; next }
    /^```/ { out = ""; next }
    out != "" { print > out }
    END { if (blocks != 2) { print "README.md: the section \"Using the library in an app\" must hold one ```cmake and one ```cpp block" > "/dev/stderr"; exit 1 } }
' README.md
# The compiler cache serves these builds too: paths under the temporary folder are hashed relative to it.
export CCACHE_BASEDIR=$work
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$work/example" -B "$work/example-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "${launcher[@]}" >/dev/null
cmake --build "$work/example-build"
# Installed under another prefix than the build was configured with: the app names the resources' folder.
echo "== the README's example"
KESTRUNE_RESOURCES=$prefix/share/kestrune/resources timeout 60 "$work/example-build/kestrune-example"

# The same example built with clang++ against the package the g++ build installed, and a program of its own that
# calls a function taking a call site (a default argument filled in where it is called, read by the library): the
# type must be the same on both sides, or the app does not link, or the library misreads the caller.
bash scripts/install-deps.sh clang
mkdir -p "$work/example-clang"
cp "$work/example/CMakeLists.txt" "$work/example/main.cpp" "$work/example-clang/"
cat >>"$work/example-clang/CMakeLists.txt" <<'CMAKE'

add_executable(kestrune-call-site call-site.cpp)
target_link_libraries(kestrune-call-site PRIVATE Kestrune::kestrune)
CMAKE
cat >"$work/example-clang/call-site.cpp" <<'CPP'
// Two launches run and nothing is entered: KSFlowScope::current() guesses, and the library names its caller, the
// site filled in here, in the fallback's report.
#include <cstddef>
#include <cstdio>
#include <string>

#include "gateway/KSFlowScope.h"

int main() {
    std::string reported;
    kestrune::KSFlowScope::setFallbackTrap([&](const std::string& site, std::size_t) { reported = site; });
    const auto older = kestrune::KSFlowScope::launch();
    const auto newer = kestrune::KSFlowScope::launch();
    const auto guessed = kestrune::KSFlowScope::current();  // the caller the report names: this line
    const std::string expected = "main (call-site.cpp:" + std::to_string(__LINE__ - 1) + ")";
    std::printf("The fallback named %s\n", reported.c_str());
    if (guessed != newer || reported != expected) {
        std::fprintf(stderr, "expected the newest launch and the caller \"%s\"\n", expected.c_str());
        return 1;
    }
    return 0;
}
CPP
CXX=clang++ cmake -S "$work/example-clang" -B "$work/example-clang-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    "${launcher[@]}" >/dev/null
cmake --build "$work/example-clang-build"
echo "== the README's example, built with clang++"
KESTRUNE_RESOURCES=$prefix/share/kestrune/resources timeout 60 "$work/example-clang-build/kestrune-example"
echo "== a call site, built with clang++"
timeout 60 "$work/example-clang-build/kestrune-call-site"

# Every installed header, in one file compiled against the package alone (and each in a file of its own if asked).
mkdir -p "$work/headers/each"
(cd "$prefix/include/kestrune" && find . -name '*.h' | sed 's|^\./||' | LC_ALL=C sort) >"$work/headers/list"
sed 's|.*|#include "&"|' "$work/headers/list" >"$work/headers/all-headers.cpp"
if [ -n "${KS_CHECK_EACH_HEADER:-}" ]; then
    n=0
    while read -r header; do
        n=$((n + 1))
        echo "#include \"$header\"" >"$work/headers/each/header$n.cpp"
    done <"$work/headers/list"
fi
cat >"$work/headers/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.22)
project(KestruneHeaders LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Kestrune REQUIRED)
file(GLOB each each/*.cpp)
add_library(headers OBJECT all-headers.cpp ${each})
target_link_libraries(headers PRIVATE Kestrune::kestrune)
CMAKE
cmake -S "$work/headers" -B "$work/headers-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "${launcher[@]}" >/dev/null
cmake --build "$work/headers-build" --parallel "${KS_JOBS:-$(nproc)}" >/dev/null
echo "Every installed header compiles against the package alone${KS_CHECK_EACH_HEADER:+, also each on its own}."
