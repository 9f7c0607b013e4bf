#!/usr/bin/env bash
# A link another user planted in a sticky world-writable folder, pointing at a victim file:
# --chart and --isogones must refuse it, whatever the system's protected-symlinks setting, and
# leave the victim as it was. A link of the user running, in the same folder, is written
# through. The other user is only a number: root gives the link to uid and gid 65534 (nobody
# on Debian), so no account is made on the machine; without root the test skips (77).
# Usage: planted_link.sh DECLIMAP WMM.COF
set -euo pipefail

program=$1
coefficients=$2

if [ "$(id -u)" -ne 0 ]; then
  echo "planted_link: needs root to give a link to another user; skipped"
  exit 77
fi

other=65534
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shared="$work/shared"   # as /tmp is: sticky, everyone may write
mkdir -m 1777 "$shared"
victims="$work/victims"
mkdir "$victims"
printf 'precious\n' > "$victims/file"
mknod "$victims/null" c 1 3
cp "$coefficients" "$work/WMM.COF"

fail=0
check() {  # what, expected status, actual status
  if [ "$2" != "$3" ]; then echo "FAIL: $1: status $3, expected $2"; fail=1; else echo "ok: $1"; fi
}

cd "$work"
for option in --chart --isogones; do
  name=planted.png
  [ "$option" = --isogones ] && name=planted.json
  for victim in file null; do
    ln -s "$victims/$victim" "$shared/$name"
    chown -h "$other:$other" "$shared/$name"
    status=0
    err=$("$program" "$option" "$shared/$name" --year 2026 2>&1 >/dev/null) || status=$?
    check "$option through another user's link to a $victim" 74 "$status"
    expected="declimap: $shared/$name: a link of another user in a folder everyone may write to (sticky); not followed"
    if [ "$err" != "$expected" ]; then echo "FAIL: message: $err"; fail=1; fi
    rm "$shared/$name"
  done
done
if [ "$(cat "$victims/file")" != precious ]; then echo "FAIL: the victim file was replaced"; fail=1; fi
if [ ! -c "$victims/null" ]; then echo "FAIL: the device node was replaced"; fail=1; fi

# The user's own link in the same folder is followed, as the kernel's rule follows it.
printf 'old\n' > "$victims/mine.json"
ln -s "$victims/mine.json" "$shared/mine.json"
status=0
"$program" --isogones "$shared/mine.json" --year 2026 2>/dev/null || status=$?
check "--isogones through the user's own link" 0 "$status"
if ! head -c1 "$victims/mine.json" | grep -q '{'; then echo "FAIL: the own link's target was not written"; fail=1; fi
if [ ! -L "$shared/mine.json" ]; then echo "FAIL: the own link was replaced"; fail=1; fi

exit "$fail"
