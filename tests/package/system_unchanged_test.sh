#!/usr/bin/env bash
# system_unchanged.sh, the guard around the package tests, against commands that change a
# watched folder in each way an install or a removal would, and against ones that do not.
# The watched folder is a temporary one standing for an installed declimap: the real system
# is never touched.
set -euo pipefail
guard=$(dirname "$0")/system_unchanged.sh

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Each case: expected guard status | command run inside the fake install $tmp/usr (a program
# and a data folder with its coefficient file, as a user's install has them).
cases=(
  "0|true"
  "77|exit 77"
  "3|exit 3"
  "0|cat bin/declimap >/dev/null; ls share/declimap >/dev/null"
  "0|touch -a bin/declimap"
  "1|echo changed >share/declimap/WMM.COF"
  "1|echo '2000.0 WMM-2025' >share/declimap/WMM.COF; touch -d '2000-01-01 00:00' share/declimap/WMM.COF"
  "1|touch -d '2001-01-01 00:00' bin/declimap"
  "1|chmod 700 bin/declimap"
  "1|rm bin/declimap"
  "1|rm -r share/declimap"
  "1|mkdir share/declimap/models"
  "1|ln -s WMM.COF share/declimap/link"
  "1|echo new >share/applications/declimap.desktop"
  "1|mv bin/declimap bin/declimap.old"
)

failures=0
for case in "${cases[@]}"; do
  expected=${case%%|*} command=${case#*|}
  rm -rf "$tmp/usr"
  mkdir -p "$tmp/usr/bin" "$tmp/usr/share/declimap" "$tmp/usr/share/applications"
  printf '#!/bin/sh\n' >"$tmp/usr/bin/declimap"
  chmod 755 "$tmp/usr/bin/declimap"
  echo "2000.0 WMM-2000" >"$tmp/usr/share/declimap/WMM.COF"
  touch -d '2000-01-01 00:00' "$tmp/usr/bin/declimap" "$tmp/usr/share/declimap/WMM.COF"

  status=0
  bash "$guard" --watch "$tmp/usr/bin/declimap" --watch "$tmp/usr/share/declimap" \
    --watch "$tmp/usr/share/applications/declimap.desktop" \
    -- bash -c "cd '$tmp/usr' && $command" >"$tmp/out" 2>&1 || status=$?
  if [ "$status" -eq "$expected" ]; then
    echo "ok: '$command' -> $status"
  else
    echo "FAIL: '$command' -> $status, expected $expected:"
    cat "$tmp/out"
    failures=$((failures + 1))
  fi
done

# A change must be named in the report, so a reader sees what was changed.
rm -rf "$tmp/usr"; mkdir -p "$tmp/usr/bin"; echo a >"$tmp/usr/bin/declimap"
bash "$guard" --watch "$tmp/usr/bin" -- bash -c "echo b >'$tmp/usr/bin/declimap'" >"$tmp/out" 2>&1 || true
if grep -q "^+.*$tmp/usr/bin/declimap" "$tmp/out"; then
  echo "ok: the report names the changed file"
else
  echo "FAIL: the report does not name the changed file:"; cat "$tmp/out"
  failures=$((failures + 1))
fi

echo "$(( ${#cases[@]} + 1 - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
