#!/usr/bin/env bash
# Installs what is missing, builds, and runs every benchmark; each reports its ratio against a bare baseline
# measured in the same run. Exits non-zero when a ratio passes its limit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
KS_BUILD_DIR=${KS_BUILD_DIR:-build} bash scripts/build.sh
status=0
for bench in "${KS_BUILD_DIR:-build}"/bench/bench_*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" "$@" || status=1
done
exit $status
