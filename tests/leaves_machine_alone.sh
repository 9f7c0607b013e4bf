#!/usr/bin/env bash
# The test suite leaves the user's machine as it found it: nothing in the real HOME's session-bus
# and declimap folders changed, and no session bus or other process that a test started still
# running. tools/test.sh records before the trees run and checks after.
#
#   leaves_machine_alone.sh record DIR   what HOME holds now, into DIR
#   leaves_machine_alone.sh check DIR    compares, and lists what a test left running
#
# What the suite starts is known by the mark DECLIMAP_TEST_RUN in its environment, which every
# process inherits (a bus autolaunched by Qt too); another user's or engineer's processes do not
# carry it. Another program writing to the same HOME meanwhile would show here as a change.
set -euo pipefail
verb=$1 dir=$2

folders=(.dbus .config/declimap .local/share/declimap .cache/declimap)
# Processes a test starts on a display and must stop: a left one keeps running after the suite.
left_behind_names='^(dbus-daemon|dbus-launch|at-spi-bus-launcher|at-spi2-registryd|Xvfb|declimap|xdotool)$'

listing() { # every file and folder under the folders: path, type, size, modification time
  local folder
  for folder in "${folders[@]}"; do
    [ -e "$HOME/$folder" ] || continue
    find "$HOME/$folder" -printf '%p %y %s %T@\n' 2>/dev/null
  done | LC_ALL=C sort
}

case $verb in
  record)
    mkdir -p "$dir"
    listing >"$dir/home.listing"
    ;;
  check)
    status=0
    if ! listing | diff -u "$dir/home.listing" - >"$dir/home.diff"; then
      echo "FAIL: the suite changed $HOME (${folders[*]}):" >&2
      cat "$dir/home.diff" >&2
      status=1
    fi
    mark=${DECLIMAP_TEST_RUN:?the suite runs with DECLIMAP_TEST_RUN set}
    for environ in /proc/[0-9]*/environ; do
      pid=${environ//[^0-9]/}
      name=$(cat "/proc/$pid/comm" 2>/dev/null) || continue
      [[ $name =~ $left_behind_names ]] || continue
      if tr '\0' '\n' <"$environ" 2>/dev/null | grep -qxF "DECLIMAP_TEST_RUN=$mark"; then
        echo "FAIL: left running by a test: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
        status=1
      fi
    done
    [ "$status" -ne 0 ] || echo "the machine as the suite found it: $HOME (${folders[*]}) unchanged, nothing left running"
    exit "$status"
    ;;
  *)
    echo "usage: $0 record|check DIR" >&2
    exit 64
    ;;
esac
