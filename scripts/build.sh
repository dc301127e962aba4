#!/usr/bin/env bash
# Configures and builds into ${KS_BUILD_DIR:-build}. KS_SANITIZE=address,undefined or thread picks a sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KS_BUILD_DIR:-build}
build_type=${KS_BUILD_TYPE:-RelWithDebInfo}
args=(-G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DKS_SANITIZE="${KS_SANITIZE:-}")
if [ -n "${KS_SANITIZE:-}" ]; then
    args+=(-DCMAKE_CXX_FLAGS="-O1 -g1")
fi
cmake -S . -B "$build_dir" "${args[@]}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
