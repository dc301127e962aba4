#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs each for a
# bounded time over its seed corpus (a scratch copy, so the seeds stay as they are). Seconds per target:
# KS_FUZZ_SECONDS (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KS_FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_PER_TARGET=${KS_FUZZ_SECONDS:-60}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKS_BUILD_FUZZ=ON -DKS_BUILD_TESTS=OFF -DKS_BUILD_BENCH=OFF -DKS_SANITIZE=address,undefined >/dev/null
ninja -C "$BUILD_DIR" request_answer_fuzzer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r fuzz/corpus/request_answers "$work/corpus"
"$BUILD_DIR/fuzz/request_answer_fuzzer" -max_total_time="$SECONDS_PER_TARGET" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 "$work/corpus"
