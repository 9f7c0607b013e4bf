# Starts a private X server for a test. Sourced by bash scripts (set -euo pipefail).
#
# Xvfb's own choice of display (-displayfd) starts at :0 every time, so tests that run one
# after another keep getting the same number, and a server still shutting down can remove the
# socket of the next one that took its number over. Each test here takes a random number of a
# range nobody else uses, and waits until a client can really connect.
#
# -noreset: by default the server resets when its last client leaves, and a client whose
# connection is accepted in the same turn as that last disconnect is killed by the reset. The
# tests connect one client after another (the readiness check, the program, xdotool), so on a
# busy machine the program could lose its connection before its first request.
#
# How long an X test waits for any one event it needs (a server taking connections, a window
# showing, a box closing, a process ending) before it gives up and says what it waited for.
# Each comes in well under a second on an idle machine and in a few seconds with every core
# busy; the bound leaves room for a machine ten times slower than that, so only a fault
# reaches it. The tests' CTest timeouts leave room for one such wait.
EVENT_BOUND_S=240

# launch_xvfb DIR: sets XVFB_PID and XVFB_DISPLAY (":N"); Xvfb's log goes to DIR/xvfb.log.
# Returns non-zero when no server could be started.
launch_xvfb() {
  local dir=$1 attempt n deadline
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    n=$((1000 + RANDOM % 30000))
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
    XVFB_PID=$!
    deadline=$((SECONDS + EVENT_BOUND_S))
    while ((SECONDS < deadline)); do
      # A server of somebody else's on that number answers too, and ours then gives up: the
      # answer counts only when the number's lock file holds our server's process id.
      if xdpyinfo -display ":$n" >/dev/null 2>&1 \
        && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$XVFB_PID" ]; then
        XVFB_DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  XVFB_PID=
  return 1
}

# A program started by a test on a display of its own must leave the user's session alone: with
# no session bus of its own, Qt's D-Bus autolaunches one on the display, which stays running and
# leaves its address in ~/.dbus/session-bus/. private_session DIR gives what the test starts a
# HOME, XDG folders and a session bus in DIR; stop_private_session ends the bus and whatever
# it started (the accessibility bus launcher and its bus among them). private_bus DIR starts
# the bus alone, for a test that gives the program a HOME itself.
private_session() {
  local dir=$1
  mkdir -p "$dir/home/.config" "$dir/home/.cache" "$dir/home/.local/share"
  export HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_CACHE_HOME=$dir/home/.cache \
    XDG_DATA_HOME=$dir/home/.local/share XDG_RUNTIME_DIR=$dir/runtime
  private_bus "$dir"
}

private_bus() {
  local dir=$1
  mkdir -p "$dir/runtime"
  chmod 700 "$dir/runtime"
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/runtime/bus" \
    --print-address=3 3>"$dir/bus.address" >"$dir/bus.log" 2>&1 &
  SESSION_BUS_PID=$!
  local deadline=$((SECONDS + EVENT_BOUND_S))
  until [ -s "$dir/bus.address" ]; do
    kill -0 "$SESSION_BUS_PID" 2>/dev/null && ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# children_of PID: the processes whose parent is PID, one a line.
children_of() {
  local stat line fields
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    # The name in parentheses may hold blanks; the state and the parent follow it.
    line=${line##*) }
    read -r -a fields <<<"$line"
    if [ "${fields[1]-}" = "$1" ]; then echo "${stat//[^0-9]/}"; fi
  done
}

# kill_tree PID: ends PID and every process below it (all found first, then all ended), and
# reaps PID if it is this shell's child.
kill_tree() {
  local pid=$1 all=() queue=("$1") next child
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}
    queue=("${queue[@]:1}")
    all+=("$next")
    for child in $(children_of "$next"); do queue+=("$child"); done
  done
  kill "${all[@]}" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

stop_private_session() {
  if [ -n "${SESSION_BUS_PID:-}" ]; then
    kill_tree "$SESSION_BUS_PID"
    SESSION_BUS_PID=
  fi
}
