#!/usr/bin/env bash
# Checks that the lines a change touched follow .clang-format; the rest of the tree is left
# as it is written. The change: what differs from the commit given as $1 (or
# VASTRELKIN_FORMAT_BASE), else from the last commit's parent, so CI's clean clone checks
# the commit it was given. A shallow clone without that parent has nothing to compare
# against and skips the check.
set -euo pipefail
cd "$(dirname "$0")/.."

base=${1:-${VASTRELKIN_FORMAT_BASE:-}}
if [ -z "$base" ]; then
  if git rev-parse -q --verify 'HEAD~1^{commit}' >/dev/null; then
    base=HEAD~1
  else
    echo "format: no parent commit in this clone, nothing to compare; skipped"
    exit 0
  fi
fi
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  echo "format: $base is not a commit of this clone" >&2
  exit 1
fi
if ! command -v git-clang-format >/dev/null; then
  echo "format: git-clang-format is missing (Debian package clang-format)" >&2
  exit 1
fi

diff=$(git clang-format --diff --extensions cpp,h "$base" -- src tests bench 2>&1 || true)
case "$diff" in
  ""|*"no modified files to format"*|*"did not modify any files"*)
    echo "format: ok (changed lines since $(git rev-parse --short "$base"))"
    exit 0 ;;
esac
echo "format: changed lines differ from .clang-format; apply with: git clang-format $base" >&2
echo "$diff" >&2
exit 1
