#!/usr/bin/env bash
# Installs the library into a temporary prefix, then, outside the source tree and against that prefix alone
# (find_package(Kestrune) with CMAKE_PREFIX_PATH): builds and runs the example of README.md's section "Using the
# library in an app", taken from its ```cmake and ```cpp blocks as written, and compiles one file that includes
# every installed header (each resolves inside the prefix and the package's dependencies); KS_CHECK_EACH_HEADER=1
# also compiles each installed header in a file of its own (it includes what it uses; a quarter of an hour of CPU
# with an empty compiler cache, so not in CI). Builds the libraries in ${KS_BUILD_DIR:-build}, reusing what is built
# there (in CI, the plain build's objects).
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
