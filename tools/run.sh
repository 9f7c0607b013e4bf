#!/usr/bin/env bash
# Installs what declimap needs (tools/deps.sh), builds it in build/, and starts it from
# data/, where it finds the coefficient file WMM.COF. Run as root or as a sudoer.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/tools/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja
cmake --build "$root/build" --target declimap

# declimap is a window on an X display; without one Qt would abort with a core dump.
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  if [ -z "${DISPLAY:-}" ]; then reason="DISPLAY is not set"; else reason="the display $DISPLAY cannot be opened"; fi
  cat >&2 <<MSG
declimap needs an X display, and $reason.
Run this command from a terminal in your desktop session, or try it without a screen on a
virtual display:  xvfb-run -a bash tools/run.sh
MSG
  exit 1
fi

cd "$root/data"
exec "$root/build/ui/declimap"
