#!/usr/bin/env bash
# Builds the benchmarks in Release and prints the median of each over repeated runs: the
# model's, then the ratio of the declination service to the floor of reading the file, then
# the command line's batch in places a second.
#   bench/run.sh [build-dir]     (default: build-bench next to the sources)
# Needs what tools/deps.sh installs (cmake, ninja, libbenchmark-dev). Neither the model nor
# the batch engine needs Qt, so the tree is configured without it.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}
repetitions=${REPETITIONS:-10}

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECLIMAP_BENCH=ON -DDECLIMAP_WITH_QT=OFF >/dev/null
cmake --build "$build" --target bench_model bench_cli >/dev/null

model_json=$(mktemp)
cli_json=$(mktemp)
trap 'rm -f "$model_json" "$cli_json"' EXIT
for bench in model cli; do
  json_var=${bench}_json
  "$build/bench/bench_$bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_format=json >"${!json_var}"
done

python3 - "$model_json" "$cli_json" <<'PY'
import json, sys

def medians(path):
    runs = json.load(open(path))["benchmarks"]
    return {b["run_name"]: b for b in runs if b.get("aggregate_name") == "median"}

model = medians(sys.argv[1])
print("| benchmark | median (ns) |")
print("|---|---:|")
for name, b in model.items():
    print(f"| {name} | {b['real_time']:.1f} |")
service = model["BM_calcul_decliner"]["real_time"]
floor = model["BM_read_file_floor"]["real_time"]
print(f"\ncalcul_decliner / read floor = {service / floor:.2f}")

batch = medians(sys.argv[2])
print("\n| batch benchmark | median (places/s) |")
print("|---|---:|")
for name, b in batch.items():
    print(f"| {name} | {b['items_per_second']:,.0f} |")
PY
