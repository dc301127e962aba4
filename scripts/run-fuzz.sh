#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its seed corpus
# (KS_FUZZ_SECONDS, default 30). Exits non-zero on any crash, leak or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
missing=()
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
build_dir=${KS_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKS_FUZZ=ON \
    -DKS_BUILD_TESTS=OFF -DKS_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="-O1 -g1" >/dev/null
targets=$(cd fuzz && ls Fuzz*.cpp *Fuzzer.cpp 2>/dev/null | sed "s/\.cpp$//")
cmake --build "$build_dir" --parallel "$(nproc)" --target $targets
seconds=${KS_FUZZ_SECONDS:-30}
for target in $targets; do
    work=$(mktemp -d)
    cp -r "fuzz/corpus/$target/." "$work/" 2>/dev/null || true
    echo "== fuzzing $target for ${seconds}s"
    # -rss_limit_mb keeps a runaway input from eating the machine; artefacts land in the work folder.
    "$build_dir/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$work/" -print_final_stats=1 "$work" 2>&1 | tail -n 15
    rm -rf "$work"
done
