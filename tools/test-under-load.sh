#!/usr/bin/env bash
# Runs the whole test command (tools/test.sh) a number of times in a row while every core is
# kept busy (tools/stress.sh), as on a loaded machine, and says how each run did and how long
# it took. The load stops when this script ends, however it ends.
#   bash tools/test-under-load.sh [RUNS]   (default 3)
# Exits non-zero if any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-3}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: bash tools/test-under-load.sh [RUNS]" >&2; exit 64; }

# Installed before the load starts, so the first run measures only the tests.
bash tools/deps.sh

trap 'bash tools/stress.sh stop' EXIT
bash tools/stress.sh start

results=()
failed=0
for run in $(seq "$runs"); do
  echo "=== test-under-load.sh: run $run of $runs, every core busy"
  start=$SECONDS
  status=0
  bash tools/test.sh || status=$?
  if [ "$status" -eq 0 ]; then outcome=passed; else outcome=FAILED; failed=$((failed + 1)); fi
  results+=("run $run: $outcome in $((SECONDS - start)) s")
done

echo "=== test-under-load.sh: $runs runs of tools/test.sh with every core busy"
printf '  %s\n' "${results[@]}"
[ "$failed" -eq 0 ]
