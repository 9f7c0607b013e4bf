#!/usr/bin/env bash
# A coefficient file that cannot be read, on an X server of its own: the program tells it in a
# box (the reason and the folder), and once the box is closed it ends with status 2 and the
# same terminal output as without a display. At start with the file missing, with a bad
# header line, with a coefficient that is no number and in a model library whose only table is
# bad, and while the dialog is open when the file goes missing. A folder with neither a WMM.COF
# nor a model library fails so too, though a library is installed beside the program (the build
# tree's data/models): the window reads its working folder alone; the command line started
# there answers from the installed library.
#
# usage: load_failure.sh DECLIMAP WMM.COF
# Needs Xvfb and xdotool. Every wait is for an event, bounded (x_session.sh).
set -euo pipefail

declimap=$(realpath "$1")
coefficients=$(realpath "$2")

. "$(dirname "$0")/x_session.sh"

is_running() { kill -0 "$app_pid" 2>/dev/null; }

start_xvfb
# No user's library of the machine's takes part.
export XDG_DATA_HOME="$work/data"

# start DIR [PROGRAM]: starts declimap (or PROGRAM) in DIR, output to $work/stdout and
# $work/stderr.
start() {
  local program=${2:-$declimap}
  (cd "$1" && exec "$program") >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
}

# close_failure_box_and_expect_2 WHAT: the box is up while the program waits; Return closes it, and the
# program then ends with status 2.
close_failure_box_and_expect_2() {
  local what=$1
  wait_for "the box on the $what" is_shown '^CalculDeclination$'
  is_running || fail "$what: the program ended before the box was closed"
  press_return_in '^CalculDeclination$'
  wait_for_app_exit "the box on the $what was closed"
  [ "$app_exit" -eq 2 ] || fail "$what: status $app_exit, not 2"
}

# --- Missing at start, in an empty folder, with the model library installed beside the
# program (the build tree's data/models) and a copy of the program with none beside it: the
# designed failure either way.
mkdir "$work/empty" "$work/alone"
cp "$declimap" "$work/alone/declimap"
for program in "$declimap" "$work/alone/declimap"; do
  start "$work/empty" "$program"
  close_failure_box_and_expect_2 "missing file ($program)"
  [ "$(cat "$work/stderr")" = "WMM.COF: No such file or directory" ] || fail "missing file ($program): stderr differs: $(cat "$work/stderr")"
  [ ! -s "$work/stdout" ] || fail "missing file ($program): something on stdout: $(cat "$work/stdout")"
done

# --- The command line in the same empty folder answers from the installed library.
answer=$(cd "$work/empty" && "$declimap" --latitude 48.39 --longitude -4.49 --date 2027-06-01 --all 2>&1) \
  || fail "the command line in an empty folder: $answer"
[ "$(awk '{ print $7 }' <<<"$answer")" = WMM-2025 ] || fail "the command line in an empty folder answered: $answer"

# --- A bad header line at start.
mkdir "$work/bad"
printf 'WMM-2000 2000.0\n' >"$work/bad/WMM.COF"
start "$work/bad"
close_failure_box_and_expect_2 "bad header"
[ "$(cat "$work/stdout")" = 'Pb with :"epoch" ou "model" a partir de "WMM.COF"' ] || fail "bad header: stdout differs"
[ ! -s "$work/stderr" ] || fail "bad header: something on stderr"

# --- A file refused for what it holds: a coefficient that is no number.
mkdir "$work/nan"
sed '2s/-29616.0/     nan/' "$coefficients" >"$work/nan/WMM.COF"
start "$work/nan"
close_failure_box_and_expect_2 "coefficient not a number"
[ "$(cat "$work/stderr")" = "WMM.COF: line 2: not a finite number" ] || fail "coefficient not a number: stderr differs"
[ ! -s "$work/stdout" ] || fail "coefficient not a number: something on stdout"

# --- A model library whose one model, IGRF, has a table that cannot be read, at start (beside
# a model that answers, a bad table is left out and named instead: tests/ui/library_dialog).
mkdir -p "$work/library/IGRF14"
printf 'g/h n m 1900.0 1905.0 1905-10\ng 1 0 -31543\n' >"$work/library/IGRF14/igrf14coeffs.txt"
start "$work/library"
close_failure_box_and_expect_2 "library with a bad table"
[ "$(cat "$work/stderr")" = "$work/library/IGRF14/igrf14coeffs.txt: line 2: fewer values than epochs and the rate" ] \
  || fail "library with a bad table: stderr differs: $(cat "$work/stderr")"

# --- Goes missing while the dialog is open (the clock is past WMM-2000's life span, so the
# warning comes first and is closed).
mkdir "$work/open"
cp "$coefficients" "$work/open/WMM.COF"
start "$work/open"
wait_for "the life-span warning" is_shown '^CalculDeclination$'
press_return_in '^CalculDeclination$'
wait_for "the life-span warning to close on Return" is_gone '^CalculDeclination$'
wait_for "the dialog after the warning" is_shown '^Calcul Declination$'
window=$(visible_window '^Calcul Declination$')
rm "$work/open/WMM.COF"
focus "$window" "the dialog"
# The latitude field has the focus and its text selected: typing recomputes. The second key
# (and the gazetteer's ready signal) may arrive while the box is up: nothing computes then,
# and the reason is printed once.
xdotool type --delay 50 "12"
close_failure_box_and_expect_2 "file removed while open"
[ "$(cat "$work/stderr")" = "WMM.COF: No such file or directory" ] || fail "file removed: stderr differs"

# --- A coefficient that is no number swapped in while the dialog is open, right after it
# appears, while the chart of the model read is being drawn: the next computation refuses
# it with the box and status 2, and nothing aborts.
mkdir "$work/swap"
cp "$coefficients" "$work/swap/WMM.COF"
start "$work/swap"
wait_for "the life-span warning" is_shown '^CalculDeclination$'
press_return_in '^CalculDeclination$'
wait_for "the life-span warning to close on Return" is_gone '^CalculDeclination$'
wait_for "the dialog after the warning" is_shown '^Calcul Declination$'
window=$(visible_window '^Calcul Declination$')
sed '2s/-29616.0/     nan/' "$coefficients" >"$work/swap/WMM.COF.new"
mv "$work/swap/WMM.COF.new" "$work/swap/WMM.COF"
focus "$window" "the dialog"
xdotool type --delay 50 "12"
close_failure_box_and_expect_2 "coefficient not a number, swapped in while open"
[ "$(cat "$work/stderr")" = "WMM.COF: line 2: not a finite number" ] || fail "swapped in: stderr differs: $(cat "$work/stderr")"

echo "load failure: all checks passed"
