#!/usr/bin/env bash
# Today's model on a real X server: with WMM2025's coefficients as WMM.COF and the clock in
# 2026, the program selects 2026, draws that year's chart, and the line of zero declination on
# the screen lies where WMM2025 puts it in 2026. The line's green pixels on a screenshot are
# checked one by one against the declination computed apart from the program
# (data/zero_line_check.py, with data/reference_declination.py).
#
# usage: zero_line.sh DECLIMAP WMM2025.COF
# Needs Xvfb, xdotool, ImageMagick (import, convert), faketime and python3. Every wait is for an
# event, bounded (x_session.sh).
set -euo pipefail

declimap=$(realpath "$1")
coefficients=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
year=2026

. "$(dirname "$0")/x_session.sh"

# The chart, 581 x 320 at the dialog's origin.
chart_region() { import -window "$1" -crop 581x320+0+0 +repage "$2"; }

start_xvfb

# The wall clock starts in mid-2026 and runs on; Qt's timers keep the real monotonic clock.
mkdir "$work/run"
cp "$coefficients" "$work/run/WMM.COF"
(cd "$work/run" && exec faketime -m --exclude-monotonic "$year-06-15 12:00:00" "$declimap") \
  >"$work/stdout" 2>"$work/stderr" &
app_pid=$!

# 2026 lies in WMM2025's years: no life-span warning comes first.
wait_for "the dialog" is_shown '^Calcul Declination$'
is_shown '^CalculDeclination$' && fail "a message box is up: $(xdotool getwindowname "$(visible_window '^CalculDeclination$')")"
window=$(visible_window '^Calcul Declination$')

# The chart is drawn off the GUI thread once the window shows, over the embedded chart of
# WMM-2000 in 2000, whose zero line lies elsewhere: look until the zero line is WMM2025's (each
# look takes a second or so of Python), then once more, after that look, to see that the chart
# stays.
zero_line_is_right() {
  chart_region "$window" "$work/chart.png"
  convert "$work/chart.png" -depth 8 "ppm:$work/chart.ppm"
  python3 "$here/data/zero_line_check.py" "$work/chart.ppm" "$coefficients" "$year" >"$work/check.log" 2>&1
}
fail_logs+=(check.log)
wait_for "WMM2025's zero line of $year on screen (check.log: the last look)" zero_line_is_right
cat "$work/check.log"
chart_region "$window" "$work/later.png"
same_image "$work/chart.png" "$work/later.png" || fail "the chart changed after it showed the right zero line"

# Quit, 82 x 25 at (471, 401).
xdotool mousemove --window "$window" 512 413 click 1
wait_for_app_exit "a click on Quit"
[ "$app_exit" -eq 0 ] || fail "Quit ended the program with status $app_exit"
echo "zero line: all checks passed"
