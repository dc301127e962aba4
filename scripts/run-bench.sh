#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks, and runs each. A benchmark measures its subject beside its
# baseline in interleaved rounds and judges the median of the rounds' ratios (bench/BenchRounds.h); it exits
# non-zero when that passes its limit, and so does this script. Arguments go to every benchmark (--rounds=N,
# --benchmark_color=auto|true|false; colour only on a terminal by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
KS_BUILD_DIR=${KS_BUILD_DIR:-build} KS_TARGETS=${KS_TARGETS:-benchmarks} bash scripts/build.sh
status=0
for bench in "${KS_BUILD_DIR:-build}"/bench/bench_*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" "$@" || status=1
done
exit $status
