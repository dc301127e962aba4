#!/usr/bin/env bash
# Installs what is missing, builds, and runs the test suite through CTest.
# KS_TEST_FILTER narrows the run to the CTest tests whose names match the regular expression (each test
# executable is one, named after it: KS_TEST_FILTER=tests_platform).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${KS_BUILD_DIR:-build}
filter=()
if [ -n "${KS_TEST_FILTER:-}" ]; then filter=(-R "$KS_TEST_FILTER"); fi
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "${filter[@]}"
