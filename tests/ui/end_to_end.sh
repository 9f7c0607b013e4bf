#!/usr/bin/env bash
# The program as shipped, on an X server of its own, driven like a user would drive it:
# the life-span warning comes first, a click on the chart changes the result, Quit ends it
# with status 0. (A coefficient file that cannot be read: load_failure.sh.)
#
# usage: end_to_end.sh DECLIMAP WMM.COF [SCREENSHOT.png]
# Needs Xvfb, xdotool and ImageMagick (import, compare). Every wait is for an event, bounded
# (x_session.sh).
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
(cd "$work/run" && exec "$declimap") >"$work/stdout" 2>"$work/stderr" &
app_pid=$!

wait_for "the life-span warning" is_shown '^CalculDeclination$'
is_gone '^Calcul Declination$' || fail "the dialog was shown before the warning"
press_return_in '^CalculDeclination$'
wait_for "the warning to close on Return" is_gone '^CalculDeclination$'

wait_for "the dialog after the warning" is_shown '^Calcul Declination$'
window=$(visible_window '^Calcul Declination$')

# The first result is on screen once two looks in a row agree.
result_region "$window" "$work/before.png"
settled() {
  result_region "$window" "$work/again.png"
  if same_image "$work/before.png" "$work/again.png"; then return 0; fi
  mv "$work/again.png" "$work/before.png"
  return 1
}
wait_for "the result field to settle (two looks alike)" settled

xdotool mousemove --window "$window" 100 100 click 1
changed() {
  result_region "$window" "$work/after.png"
  ! same_image "$work/before.png" "$work/after.png"
}
wait_for "a click on the chart to change the result" changed

# The picture once the whole window has settled: two looks alike.
if [ -n "$screenshot" ]; then
  import -window "$window" "$work/window.png"
  window_settled() {
    import -window "$window" "$screenshot"
    if same_image "$work/window.png" "$screenshot"; then return 0; fi
    mv "$screenshot" "$work/window.png"
    return 1
  }
  wait_for "the window to settle for the picture" window_settled
fi

# Quit, 82 x 25 at (471, 401).
xdotool mousemove --window "$window" 512 413 click 1
wait_for_app_exit "a click on Quit"
[ "$app_exit" -eq 0 ] || fail "Quit ended the program with status $app_exit"

echo "end-to-end: all checks passed"
