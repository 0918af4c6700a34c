#!/usr/bin/env bash
# Builds and runs every benchmark binary; they print their figures beside their goals and never fail.
# Those whose figures are about X11 (bench_startup, bench_pinned, bench_desk) start their own Xvfb
# and window manager; the rest run on the offscreen platform.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release"
for b in "$root"/build/release/bench/bench_*; do
  # Only the executables: the build also leaves folders named bench_*_autogen here.
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$b" || true
done
