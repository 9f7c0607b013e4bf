#!/usr/bin/env bash
# Runs a Qt Test program on an X server of its own (Xvfb), with a private session bus and a
# HOME of its own, for what only a real display shows (a window resized by the server).
#
# usage: on_xvfb.sh PROGRAM [ARGUMENTS...]
# Needs Xvfb and dbus-run-session. The server's wait is bounded (x_session.sh).
set -euo pipefail

. "$(dirname "$0")/x_session.sh"

start_xvfb
export HOME="$work/home"
mkdir "$HOME"
status=0
dbus-run-session -- "$@" || status=$?
exit "$status"
