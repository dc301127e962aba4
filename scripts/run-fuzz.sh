#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its seed corpus
# (KS_FUZZ_SECONDS, default 30). Exits non-zero on any crash, leak or sanitizer report. The build is the one
# that also runs the tests under the address and undefined-behaviour sanitizers (${KS_BUILD_DIR:-build-asan}).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang
build_dir=${KS_BUILD_DIR:-build-asan}
targets=$(cd fuzz && ls Fuzz*.cpp *Fuzzer.cpp 2>/dev/null | sed "s/\.cpp$//")
KS_FUZZ=1 KS_BUILD_DIR="$build_dir" KS_TARGETS="$targets" bash scripts/build.sh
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
