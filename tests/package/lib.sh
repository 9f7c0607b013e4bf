# Helpers shared by the install and package tests: reading a desktop entry, a private X
# server, and starting the program the way a menu does, then quitting it like a user.
# Sourced by bash scripts that run with `set -euo pipefail`.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# desktop_value FILE KEY: the value of KEY in the [Desktop Entry] group, without escapes
# undone (our entries use none but \\).
desktop_value() {
  awk -v key="$2" '
    /^\[/ { in_group = ($0 == "[Desktop Entry]") ; next }
    in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2); found = 1; exit }
    END { exit !found }
  ' "$1" | sed 's/\\\\/\\/g'
}

# check_desktop_entry FILE DATA_DIR: the entry validates without a remark, starts `declimap`
# with no arguments in DATA_DIR, and names our icon.
check_desktop_entry() {
  local file=$1 data_dir=$2 remarks
  [ -f "$file" ] || fail "no desktop entry at $file"
  remarks=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate rejects $file: $remarks"
  [ -z "$remarks" ] || fail "desktop-file-validate remarks on $file: $remarks"
  [ "$(desktop_value "$file" Exec)" = declimap ] || fail "$file: Exec is '$(desktop_value "$file" Exec)'"
  [ "$(desktop_value "$file" Path)" = "$data_dir" ] \
    || fail "$file: Path is '$(desktop_value "$file" Path)', expected '$data_dir'"
  [ "$(desktop_value "$file" Icon)" = declimap ] || fail "$file: Icon is '$(desktop_value "$file" Icon)'"
  [ -n "$(desktop_value "$file" Name)" ] || fail "$file: no Name"
}

# start_xvfb DIR: starts a private X server on a display number it picks itself, sets
# XVFB_PID and TEST_DISPLAY. The caller's EXIT trap must call stop_xvfb.
start_xvfb() {
  local dir=$1 i
  Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$dir/xvfb.display" 2>"$dir/xvfb.log" &
  XVFB_PID=$!
  for i in $(seq 100); do
    if grep -q '^[0-9]' "$dir/xvfb.display" 2>/dev/null; then
      TEST_DISPLAY=":$(head -n1 "$dir/xvfb.display")"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$dir/xvfb.log" >&2
  fail "Xvfb did not start"
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

stop_program() {
  if [ -n "${PROGRAM_PID:-}" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  PROGRAM_PID=
}

# wait_window TITLE SECONDS: prints the id of a visible window whose title is exactly TITLE
# once one appears; fails early if the program has ended meanwhile.
wait_window() {
  local title=$1 seconds=$2 id i
  for i in $(seq $((seconds * 10))); do
    id=$(DISPLAY=$TEST_DISPLAY xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$PROGRAM_PID" 2>/dev/null || { show_program_output; fail "the program ended before a window '$title' appeared"; }
    sleep 0.1
  done
  show_program_output
  fail "no window '$title' within ${seconds}s"
}

# press WINDOW KEYS: gives WINDOW the keyboard focus (there is no window manager) and types KEYS.
press() {
  DISPLAY=$TEST_DISPLAY timeout 10 xdotool windowfocus --sync "$1" || fail "cannot focus window $1"
  DISPLAY=$TEST_DISPLAY xdotool key "$2"
}

show_program_output() {
  echo "--- program output:" >&2
  cat "$RUN_DIR/program.log" >&2 || true
  echo "---" >&2
}

# run_like_menu ENTRY SEARCH_PATH DIR: starts the program as a desktop does with ENTRY, that
# is its Exec in its Path, with SEARCH_PATH as PATH, on the X server of start_xvfb and with
# the X11 platform plugin. The clock is past 2005, so the program first warns in a box
# "CalculDeclination"; the test closes it, waits for the window "Calcul Declination", quits
# with the Quit button's Alt+Q and expects exit status 0. Sets PROGRAM_PID while it runs;
# the caller's EXIT trap must call stop_program.
run_like_menu() {
  local entry=$1 search_path=$2 exec_line work_dir program box window status i
  RUN_DIR=$3
  exec_line=$(desktop_value "$entry" Exec)
  work_dir=$(desktop_value "$entry" Path)
  case $exec_line in *%*) fail "Exec has field codes this test does not expand: $exec_line" ;; esac
  read -r -a program <<<"$exec_line"
  [ -d "$work_dir" ] || fail "the entry's Path $work_dir is no folder"

  (
    cd "$work_dir"
    export PATH=$search_path DISPLAY=$TEST_DISPLAY
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    exec "${program[@]}"
  ) >"$RUN_DIR/program.log" 2>&1 &
  PROGRAM_PID=$!

  box=$(wait_window CalculDeclination 30)
  press "$box" Return
  window=$(wait_window "Calcul Declination" 30)
  press "$window" alt+q

  for i in $(seq 150); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$PROGRAM_PID" 2>/dev/null; then
    show_program_output
    fail "the program is still running 15s after Alt+Q"
  fi
  status=0
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_PID=
  [ "$status" -eq 0 ] || { show_program_output; fail "the program ended with status $status"; }
}
