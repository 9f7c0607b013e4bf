#!/usr/bin/env bash
# Checks that there is an X display, installs what building and running declimap need
# (tools/deps.sh, without the test tools), builds the program and everything it reads (the
# gazetteer and its index; the models are the repository's) in build-run/, and starts it in a
# model folder. Run as root or as a sudoer.
#   bash tools/run.sh           today's way: the model library data/models/, which answers
#                               any day from 1900 with its best model (IGRF-14, WMM-2025)
#   bash tools/run.sh WMM2000   the shipped WMM-2000 alone, in data/ (WMM-2000 alone, as designed)
#   bash tools/run.sh WMM2025   one model of data/models/ alone (WMM2015v2, WMM2020, WMM2025)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The folder to start in; a name is WMM2000 or one of data/models/'s WMM folders, never a path.
model_dir=$root/data/models
if [ $# -gt 0 ]; then
  model=$1
  if [ "$model" = WMM2000 ]; then
    model_dir=$root/data
  elif [[ ! "$model" =~ ^[A-Za-z0-9._-]+$ ]] || [ "$model" = . ] || [ "$model" = .. ] \
     || [ ! -f "$root/data/models/$model/WMM.COF" ]; then
    echo "run.sh: no model '$model'; the models are: WMM2000 $(cd "$root/data/models" && ls -d WMM*/ | tr -d / | tr '\n' ' ')" >&2
    echo "        (without a name: the model library, every model by date)" >&2
    exit 2
  else
    model_dir=$root/data/models/$model
  fi
fi

# declimap is a window on an X display; without one Qt would abort with a core dump. Asked
# before anything is installed or built, so that the answer comes at once. xdpyinfo is
# x11-utils', which a desktop has; without it the display is taken as it is.
if [ -z "${DISPLAY:-}" ] || { command -v xdpyinfo >/dev/null && ! xdpyinfo >/dev/null 2>&1; }; then
  if [ -z "${DISPLAY:-}" ]; then reason="DISPLAY is not set"; else reason="the display $DISPLAY cannot be opened"; fi
  cat >&2 <<MSG
declimap needs an X display, and $reason.
Run this command from a terminal in your desktop session, or try it without a screen on a
virtual display (Debian package xvfb):  xvfb-run -a bash tools/run.sh $*
MSG
  exit 1
fi

bash "$root/tools/deps.sh"
# A tree of its own, without the tests (their tools are the test command's to install) and
# the benchmarks: the program, and the gazetteer's table and index it reads from
# ../share/declimap/places beside its folder (the model library is linked there at build).
cmake -S "$root" -B "$root/build-run" -G Ninja -DDECLIMAP_BUILD_TESTS=OFF -DDECLIMAP_BUILD_BENCHMARKS=OFF
cmake --build "$root/build-run" --target declimap gazetteer_index

cd "$model_dir"
exec "$root/build-run/ui/declimap"
