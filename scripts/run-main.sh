#!/usr/bin/env bash
# Installs what is missing, builds what the main job runs (the terminal host and the simulated gateway; no
# tests or benchmarks, which scripts/run-tests.sh builds), and runs the main job: the terminal host on the
# simulated gateway (default scenario), interactively. Extra arguments go to the host (kestrune-host --help
# lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
KS_TARGETS="kestrune-host gateway-sim" bash scripts/build.sh
exec "${KS_BUILD_DIR:-build}/examples/host/kestrune-host" "$@"
