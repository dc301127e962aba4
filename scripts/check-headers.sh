#!/usr/bin/env bash
# Fails when a header under src/ includes the full JSON header, cpp-httplib or libcurl. Those belong in the .cpp
# files that use them: headers see JSON through platform/foundation/JSON.h, which only declares it, and every
# header they include is compiled again in every file that includes it.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](nlohmann/json\.hpp|httplib\.h|curl/curl\.h)[>"]'
if found=$(grep -rnE --include='*.h' --include='*.hh' --include='*.hpp' --include='*.hxx' --include='*.inl' \
        --include='*.ipp' "$pattern" src); then
    echo "These headers under src/ include nlohmann/json.hpp, httplib.h or curl/curl.h; include it in the .cpp instead:"
    echo "$found"
    exit 1
fi
echo "No header under src/ includes nlohmann/json.hpp, httplib.h or curl/curl.h."
