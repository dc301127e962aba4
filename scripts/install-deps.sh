#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, when missing. Run as root.
# With the argument "clang" also clang and its sanitizer and libFuzzer runtimes (the KS_FUZZ build).
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config ccache libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
          libgtest-dev libgmock-dev libicu-dev)
if [ "${1:-}" = clang ]; then
    packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
