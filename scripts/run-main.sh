#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the simulated gateway on the default scenario.
# Extra arguments go to the simulator (for example --scenario empty-home --port 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec "${KS_BUILD_DIR:-build}/tools/gateway-sim/gateway-sim" "$@"
