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

. "$(dirname "$0")/x_session.sh"

# The result field, 110 x 20 at (471, 353) in the dialog.
result_region() { import -window "$1" -crop 110x20+471+353 +repage "$2"; }

start_xvfb

# --- A session: warning, pick, Quit.
mkdir "$work/run"
cp "$coefficients" "$work/run/WMM.COF"
(cd "$work/run" && exec timeout 60 "$declimap") >"$work/stdout" 2>"$work/stderr" &
app_pid=$!

wait_for 15 is_shown '^CalculDeclination$' || fail "no life-span warning"
is_gone '^Calcul Declination$' || fail "the dialog was shown before the warning"
press_return_in '^CalculDeclination$'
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
