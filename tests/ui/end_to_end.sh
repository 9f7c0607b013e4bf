#!/usr/bin/env bash
# The program as shipped, on an X server of its own, driven like a user would drive it:
# the life-span warning comes first, a click on the chart changes the result, Quit ends it
# with status 0. (A coefficient file that cannot be read: load_failure.sh.)
#
# usage: end_to_end.sh DECLIMAP WMM.COF [SCREENSHOT.png]
# Needs Xvfb, xdotool and ImageMagick (import, compare). Every wait is bounded.
set -euo pipefail

declimap=$(realpath "$1")
coefficients=$(realpath "$2")
screenshot=${3:+$(realpath -m "$3")}

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in stdout stderr; do
    if [ -s "$work/$f" ]; then echo "--- declimap $f:" >&2; cat "$work/$f" >&2; fi
  done
  exit 1
}

# wait_for SECONDS COMMAND...: retries COMMAND every tenth of a second until it succeeds.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
is_shown() { [ -n "$(visible_window "$1")" ]; }
is_gone() { ! is_shown "$1"; }

# The result field, 110 x 20 at (471, 353) in the dialog.
result_region() { import -window "$1" -crop 110x20+471+353 +repage "$2"; }
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

# Xvfb chooses a free display itself and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# --- A session: warning, pick, Quit.
mkdir "$work/run"
cp "$coefficients" "$work/run/WMM.COF"
(cd "$work/run" && exec timeout 60 "$declimap") >"$work/stdout" 2>"$work/stderr" &
app_pid=$!

wait_for 15 is_shown '^CalculDeclination$' || fail "no life-span warning"
is_gone '^Calcul Declination$' || fail "the dialog was shown before the warning"
box=$(visible_window '^CalculDeclination$')
timeout 5 xdotool windowfocus --sync "$box" || true
xdotool key --clearmodifiers Return
wait_for 5 is_gone '^CalculDeclination$' || fail "the warning did not close on Return"

wait_for 10 is_shown '^Calcul Declination$' || fail "the dialog did not appear after the warning"
window=$(visible_window '^Calcul Declination$')

# The first result is on screen once two looks in a row agree.
result_region "$window" "$work/before.png"
settled() {
  result_region "$window" "$work/again.png"
  if same_image "$work/before.png" "$work/again.png"; then return 0; fi
  mv "$work/again.png" "$work/before.png"
  return 1
}
wait_for 5 settled || fail "the result field did not settle"

xdotool mousemove --window "$window" 100 100 click 1
changed() {
  result_region "$window" "$work/after.png"
  ! same_image "$work/before.png" "$work/after.png"
}
wait_for 5 changed || fail "a click on the chart did not change the result"

if [ -n "$screenshot" ]; then
  sleep 0.3
  import -window "$window" "$screenshot"
fi

# Quit, 82 x 25 at (471, 401).
xdotool mousemove --window "$window" 512 413 click 1
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "Quit ended the program with status $status (124: it did not end)"

echo "end-to-end: all checks passed"
