#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: the bug-prone and performance checks) over the C++ files the
# last commit changed, in the test build's compile database:
#   scripts/check-tidy.sh [build dir, default build/test]
# A changed header is checked through the source file beside it. Skips when there is no
# parent commit (a shallow clone) or no changed C++ file.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}

if ! command -v clang-tidy >/dev/null; then
  echo "tidy: clang-tidy is missing (Debian package clang-tidy)" >&2
  exit 1
fi
if ! git rev-parse -q --verify HEAD~1 >/dev/null; then
  echo "tidy: skipped (no parent commit to compare with)"
  exit 0
fi

mapfile -t changed < <(git diff --name-only --diff-filter=d HEAD~1 HEAD -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' | grep -v '^tests/fuzz/' || true)
sources=()
for f in "${changed[@]}"; do
  case $f in
  *.h) [ -f "${f%.h}.cpp" ] && sources+=("${f%.h}.cpp") ;;
  *) sources+=("$f") ;;
  esac
done
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sed '/^$/d' | sort -u)
if [ ${#sources[@]} -eq 0 ]; then
  echo "tidy: skipped (no C++ file changed by the last commit)"
  exit 0
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing: configure the build first" >&2
  exit 1
fi
# The test build's generated headers (moc, resources) must exist for the files to parse.
echo "tidy: ${#sources[@]} files"
printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet
echo "tidy: ok"
