#!/usr/bin/env bash
# Builds Vastrelkin (release) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target vastrelkin
exec "$root/build/release/src/vastrelkin" "$@"
