#!/usr/bin/env bash
# Formats the project's C++ files with clang-format 14 and the repository's .clang-format.
#   bash tools/format.sh           rewrites every file that differs
#   bash tools/format.sh --check   changes nothing; lists the files that differ and fails if any do
# The files are those git tracks (.cpp and .h), so build trees and generated sources are left
# alone. Version 14 is named because another clang-format may place some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$clang_format" >/dev/null; then
  echo "format.sh: $clang_format is missing (Debian: apt-get install clang-format-14)" >&2
  exit 2
fi

mode=fix
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *) echo "usage: format.sh [--check]" >&2; exit 2 ;;
esac

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')

if [ "$mode" = fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" -i --style=file
  exit 0
fi

differing=()
for f in "${files[@]}"; do
  if ! "$clang_format" --style=file "$f" | cmp -s - "$f"; then
    differing+=("$f")
  fi
done
if [ "${#differing[@]}" -gt 0 ]; then
  echo "format.sh: ${#differing[@]} of ${#files[@]} files are not formatted; 'bash tools/format.sh' formats them:" >&2
  printf '  %s\n' "${differing[@]}" >&2
  exit 1
fi
echo "format.sh: all ${#files[@]} files are formatted"
