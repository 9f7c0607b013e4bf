#!/usr/bin/env bash
# Installs what declimap needs (tools/deps.sh), builds it in build/, and starts it from
# data/, where it finds the coefficient file WMM.COF (WMM-2000). Run as root or as a sudoer.
#   bash tools/run.sh           the shipped default, WMM-2000
#   bash tools/run.sh WMM2025   a model of data/models/ (WMM2015v2, WMM2020, WMM2025)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The model's folder; a name is one of data/models/'s folders, never a path.
model_dir=$root/data
if [ $# -gt 0 ]; then
  model=$1
  if [[ ! "$model" =~ ^[A-Za-z0-9._-]+$ ]] || [ "$model" = . ] || [ "$model" = .. ] \
     || [ ! -f "$root/data/models/$model/WMM.COF" ]; then
    echo "run.sh: no model '$model'; the models are: $(cd "$root/data/models" && ls -d */ | tr -d / | tr '\n' ' ')" >&2
    exit 2
  fi
  model_dir=$root/data/models/$model
fi

bash "$root/tools/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja
cmake --build "$root/build" --target declimap

# declimap is a window on an X display; without one Qt would abort with a core dump.
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  if [ -z "${DISPLAY:-}" ]; then reason="DISPLAY is not set"; else reason="the display $DISPLAY cannot be opened"; fi
  cat >&2 <<MSG
declimap needs an X display, and $reason.
Run this command from a terminal in your desktop session, or try it without a screen on a
virtual display:  xvfb-run -a bash tools/run.sh $*
MSG
  exit 1
fi

cd "$model_dir"
exec "$root/build/ui/declimap"
