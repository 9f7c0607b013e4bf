#!/usr/bin/env bash
# Runs a test command and fails if the machine changed meanwhile where an install of declimap
# would change it: the packages dpkg knows (name, version, state), and every file under the
# places a package or a `cmake --install` of declimap writes, for the prefixes /usr and
# /usr/local (type, mode, owner, size, time stamp, content). A declimap installed by the user,
# from a package or by hand, must come out of the tests exactly as it went in.
# Usage: system_unchanged.sh [--watch PATH]... -- COMMAND [ARG]...
#   --watch PATH  watch PATH instead of the default places (may be repeated)
# Exits with the command's status (77 means skipped), or 1 if anything changed.
set -euo pipefail

watched=()
while [ $# -gt 0 ]; do
  case $1 in
    --watch) watched+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--watch PATH]... -- COMMAND [ARG]..." >&2; exit 64 ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--watch PATH]... -- COMMAND [ARG]..." >&2; exit 64; }

if [ ${#watched[@]} -eq 0 ]; then
  for prefix in /usr /usr/local; do
    watched+=("$prefix/bin/declimap" "$prefix/share/declimap" "$prefix/share/applications"
              "$prefix/share/metainfo" "$prefix/share/man/man1/declimap.1.gz"
              "$prefix/share/doc/declimap" "$prefix/share/icons/hicolor/scalable/apps/declimap.svg")
  done
fi

# snapshot: one line per package and one per file, folder or link under the watched paths
# (an absent path is a line too, so creating it shows).
snapshot() {
  local path
  if command -v dpkg-query >/dev/null; then
    dpkg-query -W -f='package ${binary:Package} ${Version} ${db:Status-Abbrev}\n' | sort
  fi
  for path in "${watched[@]}"; do
    if [ -e "$path" ] || [ -L "$path" ]; then
      find "$path" -printf '%y %m %u:%g %s %T@ %p -> %l\n' | sort
      find "$path" -type f -exec sha256sum {} + | sort -k2
    else
      echo "absent $path"
    fi
  done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
snapshot >"$work/before"
status=0
"$@" || status=$?
snapshot >"$work/after"

if ! diff -u "$work/before" "$work/after" >"$work/diff"; then
  echo "FAIL: the machine changed while the test ran (- before, + after):" >&2
  head -n 60 "$work/diff" >&2
  exit 1
fi
echo "system unchanged: $(grep -c '^package ' "$work/before" || true) packages and $(grep -vc '^package ' "$work/before" || true) watched entries as before"
exit "$status"
