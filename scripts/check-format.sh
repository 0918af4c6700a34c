#!/usr/bin/env bash
# Checks that every C++ file of the tree follows .clang-format. Fix with:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is missing (Debian package clang-format)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'resources/*.cpp' 'resources/*.h')
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 25 -P "$(nproc)" clang-format --dry-run -Werror 2>&1 || true)
mapfile -t bad < <(printf '%s\n' "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -z "$out" ]; then
  echo "format: ok (${#files[@]} files)"
  exit 0
fi
if [ ${#bad[@]} -eq 0 ]; then
  echo "format: clang-format failed:" >&2
  printf '%s\n' "$out" >&2
  exit 1
fi
echo "format: ${#bad[@]} files differ from .clang-format; apply with: clang-format -i <file>" >&2
printf '  %s\n' "${bad[@]}" >&2
exit 1
