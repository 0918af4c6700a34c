#!/usr/bin/env bash
# Builds the asan preset (AddressSanitizer and UndefinedBehaviorSanitizer, build/asan) and runs
# its tests (unit, widget and end-to-end) with the preset's sanitizer options. Extra arguments
# go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake --preset asan -DVASTRELKIN_WERROR=$werror >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)" "$@"
