#!/usr/bin/env bash
# Keeps every core of the machine busy, to run the tests as on a loaded machine, and stops
# again (stress-ng, from tools/deps.sh).
#   bash tools/stress.sh start   one CPU worker per online core, in the background
#   bash tools/stress.sh stop    ends them
#   bash tools/stress.sh status  says whether they run
# The workers' process id is kept in a file of the user's own in the temporary folder, so a
# stop ends what this script started and nothing else.
set -euo pipefail

pid_file=${TMPDIR:-/tmp}/declimap-stress-$(id -u).pid

running_pid() {
  local pid
  [ -f "$pid_file" ] || return 1
  pid=$(cat "$pid_file")
  # The id must still be a stress-ng: after a reboot the number may belong to anything.
  [ -n "$pid" ] && [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = stress-ng ] || return 1
  echo "$pid"
}

case ${1-} in
  start)
    if pid=$(running_pid); then
      echo "stress: already running (process $pid)"
      exit 0
    fi
    command -v stress-ng >/dev/null || { echo "stress: no stress-ng; run tools/deps.sh" >&2; exit 1; }
    # --cpu 0: a worker on each online core, each at full load.
    setsid stress-ng --cpu 0 --cpu-load 100 --quiet </dev/null >/dev/null 2>&1 &
    echo $! >"$pid_file"
    echo "stress: $(nproc) cores kept busy (process $!); stop with: bash tools/stress.sh stop"
    ;;
  stop)
    if ! pid=$(running_pid); then
      rm -f "$pid_file"
      echo "stress: not running"
      exit 0
    fi
    # stress-ng ends its workers when it is told to end.
    kill -TERM "$pid"
    for _ in $(seq 600); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "stress: process $pid still runs a minute after it was told to end" >&2
      exit 1
    fi
    rm -f "$pid_file"
    echo "stress: stopped"
    ;;
  status)
    if pid=$(running_pid); then echo "stress: running (process $pid)"; else echo "stress: not running"; fi
    ;;
  *)
    echo "usage: bash tools/stress.sh start|stop|status" >&2
    exit 64
    ;;
esac
