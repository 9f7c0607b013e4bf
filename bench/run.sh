#!/usr/bin/env bash
# Builds the model benchmarks in Release and prints the median of each over repeated runs,
# then the ratio of the declination service to the floor of reading the file.
#   bench/run.sh [build-dir]     (default: build-bench next to the sources)
# Needs what tools/deps.sh installs (cmake, ninja, libbenchmark-dev). The model needs no Qt,
# so the tree is configured without it.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}
repetitions=${REPETITIONS:-10}

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECLIMAP_BENCH=ON -DDECLIMAP_WITH_QT=OFF >/dev/null
cmake --build "$build" --target bench_model >/dev/null

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$build/bench/bench_model" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
  --benchmark_format=json >"$json"

python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
medians = {b["run_name"]: b for b in runs if b.get("aggregate_name") == "median"}
print("| benchmark | median (ns) |")
print("|---|---:|")
for name, b in medians.items():
    print(f"| {name} | {b['real_time']:.1f} |")
service = medians["BM_calcul_decliner"]["real_time"]
floor = medians["BM_read_file_floor"]["real_time"]
print(f"\ncalcul_decliner / read floor = {service / floor:.2f}")
PY
