#!/usr/bin/env bash
# Configures and builds into ${KS_BUILD_DIR:-build}. KS_SANITIZE=address,undefined or thread picks a sanitizer;
# KS_FUZZ=1 makes the clang build with the address and undefined-behaviour sanitizers and the fuzzer's coverage
# that serves both the tests under those sanitizers and the fuzz targets. KS_TARGETS narrows what is built.
# Plain builds compile at -O2 -g1, sanitizer builds at -O1 -g1. Each test executable is one CTest test that runs
# all of its tests in one process (KS_TEST_PER_EXECUTABLE=OFF makes every test a CTest test of its own). The
# compiler cache is the shared one (scripts/ccache-env.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
build_dir=${KS_BUILD_DIR:-build}
build_type=${KS_BUILD_TYPE:-RelWithDebInfo}
args=(-G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DKS_SANITIZE="${KS_SANITIZE:-}")
if [ -n "${KS_FUZZ:-}" ]; then
    bash scripts/install-deps.sh clang
    export CC=clang CXX=clang++
    args+=(-DKS_FUZZ=ON -DKS_BUILD_BENCH=OFF)
else
    args+=(-DKS_FUZZ=OFF)
fi
if [ -n "${KS_SANITIZE:-}" ] || [ -n "${KS_FUZZ:-}" ]; then
    args+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG")
else
    # Line tables are enough for backtraces and cost a quarter less to compile than full debug information
    # (KS_BUILD_TYPE=Debug for a debugger's view of every variable).
    args+=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
fi
args+=(-DKS_TEST_PER_EXECUTABLE="${KS_TEST_PER_EXECUTABLE:-ON}")
cmake -S . -B "$build_dir" "${args[@]}" >/dev/null
targets=()
if [ -n "${KS_TARGETS:-}" ]; then
    read -r -a names <<<"$KS_TARGETS"
    targets=(--target "${names[@]}")
fi
cmake --build "$build_dir" --parallel "${KS_JOBS:-$(nproc)}" "${targets[@]}"
