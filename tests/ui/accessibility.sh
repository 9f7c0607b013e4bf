#!/usr/bin/env bash
# The shipped program as a screen reader sees it: on an X server of its own (Xvfb), in a
# D-Bus session of its own with the accessibility bus started by at-spi2-core's bus launcher,
# accessibility.py reads the dialog through AT-SPI (python3-pyatspi), types a place and quits.
# The program gets no command-line argument, so it opens the dialog.
#
# usage: accessibility.sh DECLIMAP WMM.COF
# Needs Xvfb, dbus-run-session, at-spi2-core and python3-pyatspi. Every wait is for an event,
# bounded (x_session.sh; accessibility.py waits as long for each thing it looks for).
set -euo pipefail

if [ "${1-}" != --in-session ]; then
  exec dbus-run-session -- bash "$0" --in-session "$@"
fi
shift

declimap=$(realpath "$1")
coefficients=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

. "$here/x_session.sh"
fail_logs+=(launcher.log)

# The bus launcher ships outside PATH; its folder differs between releases.
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  if [ -x "$candidate" ]; then launcher=$candidate; break; fi
done
[ -n "$launcher" ] || fail "at-spi-bus-launcher not found (package at-spi2-core)"

start_xvfb

"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
helper_pids+=($!)
# Asks without activating, so that the session bus does not start a second launcher.
a11y_bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
wait_for "the accessibility bus" a11y_bus_up

# Qt bridges to AT-SPI only when a screen reader asks for it, unless told to always.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

mkdir "$work/run"
cp "$coefficients" "$work/run/WMM.COF"
(cd "$work/run" && exec "$declimap") >"$work/stdout" 2>"$work/stderr" &
app_pid=$!

# The Debian interpreter, which sees the pyatspi package, whatever python3 comes first in PATH.
/usr/bin/python3 "$here/accessibility.py" "$EVENT_BOUND_S" || fail "the accessibility checks failed"

wait_for_app_exit "Quit was pressed"
[ "$app_exit" -eq 0 ] || fail "Quit ended the program with status $app_exit"

echo "accessibility end-to-end: all checks passed"
