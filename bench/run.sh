#!/usr/bin/env bash
# Builds the benchmarks in Release and prints the median of each over repeated runs: the
# model's, then the ratio of the declination service to the floor of reading the file; the
# command line's batch in places a second, its ratio to the synthesis alone at the same places
# and its speed-up on 2, 4 and 8 threads (with the load average beside them); the chart's, then the ratio of drawing it at 1x to
# evaluating the model at every chart pixel; the dialog's, from a year picked (or, in the model
# library, a date) to the new chart on screen, at scale factors 1 and 2, and its start; the grid
# values of a place and the isogones of the world every degree; a keystroke to the
# three-norths diagram painted, at 1x and 2x; the gazetteer's completions, nearest place and load.
#   bench/run.sh [build-dir]     (default: build-bench next to the sources)
# Needs what tools/deps.sh installs (cmake, ninja, libbenchmark-dev, and Qt for the chart).
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}
repetitions=${REPETITIONS:-10}

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDECLIMAP_BUILD_BENCHMARKS=ON -DDECLIMAP_WITH_QT=ON >/dev/null
cmake --build "$build" --target bench_model bench_cli bench_chart bench_dialog bench_grid bench_norths bench_places >/dev/null

model_json=$(mktemp)
cli_json=$(mktemp)
chart_json=$(mktemp)
dialog_json=$(mktemp)
dialog2_json=$(mktemp)
grid_json=$(mktemp)
places_json=$(mktemp)
norths_json=$(mktemp)
norths2_json=$(mktemp)
trap 'rm -f "$model_json" "$cli_json" "$chart_json" "$dialog_json" "$dialog2_json" "$grid_json" "$norths_json" "$norths2_json" "$places_json"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for bench in model cli chart grid places; do
  json_var=${bench}_json
  "$build/bench/bench_$bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_format=json >"${!json_var}" 2>/dev/null
done
for scale in 1 2; do
  json=$dialog_json
  [ "$scale" = 1 ] || json=$dialog2_json
  QT_SCALE_FACTOR=$scale "$build/bench/bench_dialog" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_format=json >"$json" 2>/dev/null
done

# The map-and-compass panel: a keystroke to the three-norths diagram painted, at 1x and 2x.
for scale in 1 2; do
  json=$norths_json
  [ "$scale" = 1 ] || json=$norths2_json
  QT_SCALE_FACTOR=$scale "$build/bench/bench_norths" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_format=json >"$json" 2>/dev/null
done

python3 - "$model_json" "$cli_json" "$chart_json" "$dialog_json" "$dialog2_json" \
  "$grid_json" "$norths_json" "$norths2_json" "$places_json" <<'PY'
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
    # Only the runs that count places have a rate; the ratio below is a counter of its own.
    if "items_per_second" in b:
        print(f"| {name} | {b['items_per_second']:,.0f} |")
ratio = batch["BM_batch_against_synthesis"]["batch_over_synthesis"]
print(f"\nbatch engine / synthesis alone, same places taken in turns, one thread = {ratio:.2f}")
one = batch["BM_batch_threads/1/real_time"]["items_per_second"]
for threads in (2, 4, 8):
    many = batch[f"BM_batch_threads/{threads}/real_time"]["items_per_second"]
    print(f"whole batch on {threads} threads / on one = {many / one:.2f}")

chart = medians(sys.argv[3])
print("\n| chart benchmark | median (ms) |")
print("|---|---:|")
for name, b in chart.items():
    print(f"| {name} | {b['real_time']:.2f} |")
every_pixel = chart["BM_field_at_every_pixel/real_time"]["real_time"]
drawing = chart["BM_draw_chart/100/real_time"]["real_time"]
print(f"\nchart at 1x / the model at every chart pixel = {drawing / every_pixel:.2f}")

print("\n| dialog benchmark | median (ms) |")
print("|---|---:|")
for scale, path in (("1x", sys.argv[4]), ("2x", sys.argv[5])):
    for name, b in medians(path).items():
        print(f"| {name} at {scale} | {b['real_time']:.2f} |")

print("\n| grid benchmark | median |")
print("|---|---:|")
for name, b in medians(sys.argv[6]).items():
    print(f"| {name} | {b['real_time']:.3f} {b['time_unit']} |")
for scale, path in (("1x", sys.argv[7]), ("2x", sys.argv[8])):
    for name, b in medians(path).items():
        print(f"| {name} at {scale} | {b['real_time']:.3f} {b['time_unit']} |")
print("\n| gazetteer benchmark | median | |")
print("|---|---:|---|")
for name, b in medians(sys.argv[9]).items():
    unit = b.get("time_unit", "ns")
    extra = f"{b['heap_MB']:.1f} MB held" if "heap_MB" in b else ""
    print(f"| {name} | {b['real_time']:.3g} {unit} | {extra} |")
PY
