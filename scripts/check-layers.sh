#!/usr/bin/env bash
# Fails when an include crosses the layers of src/ the wrong way, along the layer table of
# docs/ARCHITECTURE.md (bottom to top: platform interfaces, Linux backends, model, services,
# look, dormant, views, shell): a layer includes only its own folder and the layers below.
# Besides, an xcb or X11 header (or a Linux backend header) is included only inside
# src/platform/linux/.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

inc='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
sources() { grep -rnE --include='*.h' --include='*.cpp' --include='*.in' "$@" || true; }

status=0
check() {
  local what=$1 found=$2
  [ -n "$found" ] || return 0
  echo "layering: $what" >&2
  sed 's/^/  /' <<<"$found" >&2
  status=1
}

views='(board|editors|desktop|settings)/'
# Each layer, the folders it is made of, and what above it it must not include.
layer() {
  local name=$1 forbidden=$2
  shift 2
  check "$name includes a higher layer" "$(sources "${inc}${forbidden}" "$@")"
}
layer "platform interfaces" "(model|services|look|dormant|app|${views%/})/" --exclude-dir=linux src/platform
layer "a Linux backend" "(model|services|look|dormant|app|${views%/})/" src/platform/linux
layer "model" "(services|look|dormant|app|${views%/})/" src/model
layer "services" "(look|dormant|app|${views%/})/" src/services
layer "look" "(dormant|app|${views%/})/" src/look
layer "dormant" "(app|${views%/})/" src/dormant
layer "a view" "(dormant|app)/" src/board src/editors src/desktop src/settings
check "the shell (app/) included outside src/app/" \
  "$(sources "${inc}app/" src | grep -vE '^src/(app/|main\.cpp:)' || true)"
check "an X11 header included outside src/platform/linux/" \
  "$(sources "${inc}((xcb|X11)/|xcb\.h|platform/linux/)" src | grep -v '^src/platform/linux/' || true)"

[ $status -eq 0 ] && echo "layering: ok"
exit $status
