#!/usr/bin/env bash
# Installs what is missing, builds, and runs the benchmarks (ratios against a bare baseline in the same run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
KS_BUILD_DIR=${KS_BUILD_DIR:-build} bash scripts/build.sh
exec "${KS_BUILD_DIR:-build}/bench/kestrune_bench" "$@"
