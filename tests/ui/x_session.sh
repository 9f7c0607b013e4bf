# Shared by the end-to-end scripts: a work folder, a private X server, bounded waits and
# window lookups. Sourced by bash scripts that run with `set -euo pipefail`.
#
# The script sets app_pid when it starts the program, may list further processes of its own
# in helper_pids, and may name more files of $work in fail_logs; on exit they are all ended
# (the program first, each with what it started, then the session bus, the X server last) and
# the work folder removed. What the test starts gets a HOME, XDG folders and a session bus of
# its own in the work folder (tests/xvfb.sh): the user's are left as they were.

work=$(mktemp -d)
xvfb_pid=
app_pid=
helper_pids=()
fail_logs=(stdout stderr xvfb.log)

x_session_cleanup() {
  local pid
  for pid in "$app_pid" "${helper_pids[@]}"; do
    if [ -n "$pid" ]; then kill_tree "$pid"; fi
  done
  stop_private_session
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap x_session_cleanup EXIT

fail() {
  local f
  echo "FAIL: $*" >&2
  for f in "${fail_logs[@]}"; do
    if [ -s "$work/$f" ]; then echo "--- $f:" >&2; cat "$work/$f" >&2; fi
  done
  exit 1
}

# wait_for WHAT COMMAND...: retries COMMAND every tenth of a second until it succeeds; fails
# the test, naming WHAT it waited for, after EVENT_BOUND_S (tests/xvfb.sh).
wait_for() {
  local what=$1 deadline=$((SECONDS + EVENT_BOUND_S))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || fail "gave up after ${EVENT_BOUND_S}s waiting for $what"
    sleep 0.1
  done
}

visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
is_shown() { [ -n "$(visible_window "$1")" ]; }
is_gone() { ! is_shown "$1"; }
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
# focus WINDOW WHAT: gives WINDOW the keyboard (there is no window manager) and waits until it
# has it.
focus() {
  timeout "$EVENT_BOUND_S" xdotool windowfocus --sync "$1" \
    || fail "gave up after ${EVENT_BOUND_S}s waiting for the keyboard focus on $2"
}
# press_return_in TITLE: Return, with the window of that title focused (a message box: its
# default button).
press_return_in() {
  focus "$(visible_window "$1")" "the window $1"
  xdotool key --clearmodifiers Return
}
# wait_for_app_exit AFTER: waits for the program to end after AFTER (what the test did to
# end it) and sets app_exit to its exit status.
wait_for_app_exit() {
  app_exit=0
  wait_for "the program to end after $1" app_ended
  wait "$app_pid" || app_exit=$?
  app_pid=
}
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }

. "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"

# start_xvfb: an X server of the test's own, and the environment that sends the program there.
start_xvfb() {
  private_session "$work/session" || fail "the private session bus did not start: $(cat "$work/session/bus.log")"
  launch_xvfb "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  xvfb_pid=$XVFB_PID
  export DISPLAY=$XVFB_DISPLAY
  export QT_QPA_PLATFORM=xcb
}
