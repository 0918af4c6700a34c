#!/usr/bin/env bash
# Fails when an include crosses the layers of src/ the wrong way:
#  - the shell (src/app/) included from any other folder (main.cpp aside);
#  - a view folder (board, editors, desktop, settings) included from look/, services/,
#    model/, platform/ or dormant/;
#  - an xcb or X11 header (or a Linux backend header) included outside src/platform/linux/.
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

check "the shell (app/) included outside src/app/" \
  "$(sources "${inc}app/" src | grep -vE '^src/(app/|main\.cpp:)' || true)"
check "a view included from look/, services/, model/, platform/ or dormant/" \
  "$(sources "${inc}(board|editors|desktop|settings)/" src/look src/services src/model src/platform src/dormant)"
check "an X11 header included outside src/platform/linux/" \
  "$(sources "${inc}((xcb|X11)/|xcb\.h|platform/linux/)" src | grep -v '^src/platform/linux/' || true)"

[ $status -eq 0 ] && echo "layering: ok"
exit $status
