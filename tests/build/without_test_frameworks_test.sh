#!/usr/bin/env bash
# A contributor's tree, or a distribution's, without GoogleTest and without Google Benchmark
# (tools/test.sh's bare tree, where this runs): configuring succeeds and its log names what is
# left out, the Qt Test and script tests are still registered, and the program this tree built
# runs. The log comes from configuring the same way once more in a temporary folder (no build).
# Usage: without_test_frameworks_test.sh SOURCE_DIR GENERATOR PROGRAM
set -euo pipefail
source_dir=$1 generator=$2 program=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
build=$tmp/build
log=$tmp/configure.log

cmake -S "$source_dir" -B "$build" -G "$generator" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$log" 2>&1 \
  || { cat "$log"; fail "configure without GoogleTest and Google Benchmark"; }
for said in \
  "GoogleTest not found: the tests written with it are skipped" \
  "skipped without GoogleTest: model" \
  "skipped without GoogleTest: cli.program" \
  "skipped without numbers_test: numbers under each locale" \
  "skipped without cli_program_test: cli.program.locale under each locale" \
  "Google Benchmark not found: the benchmarks are skipped (bench_model, bench_cli"; do
  grep -qF -- "$said" "$log" || { cat "$log"; fail "the configure log does not say: $said"; }
done

# The tests that need neither remain: the chart's (Qt Test) and a script test.
tests=$(ctest --test-dir "$build" -N)
grep -qE '^ *Test +#[0-9]+: chart$' <<<"$tests" || fail "the chart's test is missing: $tests"
grep -qE '^ *Test +#[0-9]+: numbers\.no_locale_numbers$' <<<"$tests" || fail "a script test is missing: $tests"
if grep -qE '^ *Test +#[0-9]+: (model|cli\.program)$' <<<"$tests"; then fail "a GoogleTest test is registered: $tests"; fi

# The program of this tree answers without a display, as a script runs it.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version 2>&1) || fail "--version: $out"
answer=$(cd "$source_dir/data" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" --latitude 48.39 --longitude -4.49 --year 2004 2>&1) \
  || fail "a declination with data/WMM.COF: $answer"
[[ $answer =~ ^-?[0-9]+\.[0-9]+$ ]] || fail "a declination with data/WMM.COF printed: $answer"
echo "without GoogleTest and Google Benchmark: configured, skipped tests and benchmarks named; $out answers $answer"
