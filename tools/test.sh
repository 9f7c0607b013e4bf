#!/usr/bin/env bash
# Installs what is missing (tools/deps.sh --test), checks that the sources are formatted, builds
# declimap with all its tests in five trees, and runs each test once, in the tree where it
# catches most (tools/test-trees.sh says which, by CTest label):
#   build-asan/  under AddressSanitizer and UBSan (Ninja): the unit, dialog, end-to-end and
#                program tests, every GoogleTest program whole and in a shuffled order
#   build-fuzz/  the fuzzers (clang, libFuzzer), a bounded number of inputs each
#   build/       the program and every test, the benchmarks built (Ninja): runs the package
#                tests and the five-locale matrix
#   build-make/  everything built with CMake's other generator, Unix Makefiles: a smoke set
#   build-bare/  configured as without GoogleTest and Google Benchmark (a distribution's build):
#                the program and the tests that need neither built, and its own check run
# Every step is run even when one before it failed. The last lines say how each step did; the
# exit status is non-zero if any failed. Afterwards the user's home and session bus are checked
# to be as the suite found them (tests/leaves_machine_alone.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/test-trees.sh

bash tools/deps.sh --test

jobs=$(nproc)

# run_tree TREE DIR: the tree's tests (tools/test-trees.sh), every core busy.
run_tree() {
  local selection
  read -r -a selection <<<"$(test_tree_selection "$1")"
  ctest --test-dir "$2" --output-on-failure --no-tests=error -j "$jobs" "${selection[@]}"
}

asan_tree() {
  cmake -S . -B build-asan -G Ninja -DDECLIMAP_SANITIZE=ON -DDECLIMAP_BUILD_BENCHMARKS=OFF || return
  cmake --build build-asan -j "$jobs" || return
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" run_tree asan build-asan
}

fuzz_tree() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
    -DDECLIMAP_WITH_QT=OFF -DDECLIMAP_FUZZ=ON -DDECLIMAP_BUILD_BENCHMARKS=OFF || return
  cmake --build build-fuzz -j "$jobs" || return
  run_tree fuzz build-fuzz
}

ninja_tree() {
  cmake -S . -B build -G Ninja || return
  cmake --build build -j "$jobs" || return
  run_tree ninja build
}

makefiles_tree() {
  cmake -S . -B build-make -G "Unix Makefiles" -DDECLIMAP_BUILD_BENCHMARKS=OFF || return
  cmake --build build-make -j "$jobs" || return
  run_tree make build-make
}

bare_tree() {
  cmake -S . -B build-bare -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON || return
  cmake --build build-bare -j "$jobs" || return
  run_tree bare build-bare
}

format_step() {
  bash tools/format.sh --check
}

# What the user's machine looked like before the trees ran; compared once they are done.
# Every process the trees start carries the mark, which tells them from other users' processes.
machine_before=$(mktemp -d)
trap 'rm -rf "$machine_before"' EXIT
DECLIMAP_TEST_RUN=$$-$(date +%s%N)
export DECLIMAP_TEST_RUN
bash tests/leaves_machine_alone.sh record "$machine_before"
machine_step() {
  bash tests/leaves_machine_alone.sh check "$machine_before"
}

summary=()
failed=0
for step in format asan fuzz ninja makefiles bare machine; do
  case $step in
    format | machine) function=${step}_step ;;
    *) function=${step}_tree ;;
  esac
  echo "=== test.sh: $step"
  start=$SECONDS
  status=0
  "$function" || status=$?
  if [ "$status" -eq 0 ]; then outcome=passed; else outcome="FAILED (status $status)"; failed=$((failed + 1)); fi
  summary+=("$(printf '%-10s %s in %d s' "$step" "$outcome" $((SECONDS - start)))")
done

echo "=== test.sh: every step"
printf '  %s\n' "${summary[@]}"
if [ "$failed" -gt 0 ]; then
  echo "test.sh: $failed of ${#summary[@]} steps failed"
  exit 1
fi
echo "test.sh: all ${#summary[@]} steps passed"
