#!/usr/bin/env bash
# Installs what is missing, checks that the sources are formatted, builds declimap with all its
# tests in five trees, and runs them through CTest:
#   build-asan/  the unit, dialog and end-to-end tests under AddressSanitizer and UBSan (Ninja)
#   build-fuzz/  the coefficient-file fuzzer (clang, libFuzzer) for a bounded number of inputs
#   build/       the program and every test, the Debian package's among them (Ninja)
#   build-make/  the same with CMake's default generator, Unix Makefiles; every test but the
#                Debian package's, which builds from the source tree, not from a build tree
#   build-bare/  configured as without GoogleTest and Google Benchmark (a distribution's build):
#                the program and the tests that need neither
# The test that builds the program once more without the test frameworks runs in the Ninja tree
# only.
# Every step is run even when one before it failed. The last lines say how each step did; the
# exit status is non-zero if any failed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh

jobs=$(nproc)

asan_tree() {
  cmake -S . -B build-asan -G Ninja -DDECLIMAP_SANITIZE=ON -DDECLIMAP_BUILD_BENCHMARKS=OFF || return
  cmake --build build-asan -j "$jobs" || return
  # The package tests pack what they build; an instrumented program is not one to ship.
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" -LE package \
      -E '^build\.without_test_frameworks$'
}

fuzz_tree() {
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
    -DDECLIMAP_WITH_QT=OFF -DDECLIMAP_FUZZ=ON -DDECLIMAP_BUILD_BENCHMARKS=OFF || return
  cmake --build build-fuzz -j "$jobs" || return
  ctest --test-dir build-fuzz --output-on-failure --no-tests=error -L fuzz
}

ninja_tree() {
  cmake -S . -B build -G Ninja || return
  cmake --build build -j "$jobs" || return
  ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
}

makefiles_tree() {
  cmake -S . -B build-make -G "Unix Makefiles" -DDECLIMAP_BUILD_BENCHMARKS=OFF || return
  cmake --build build-make -j "$jobs" || return
  ctest --test-dir build-make --output-on-failure --no-tests=error -j "$jobs" -E '^(package_(deb|out_of_source)|build\.without_test_frameworks)$'
}

format_step() {
  bash tools/format.sh --check
}

bare_tree() {
  cmake -S . -B build-bare -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON || return
  cmake --build build-bare -j "$jobs" || return
  # The package tests and the build without test frameworks are the Ninja tree's.
  ctest --test-dir build-bare --output-on-failure --no-tests=error -j "$jobs" -LE package \
    -E '^build\.without_test_frameworks$'
}

summary=()
failed=0
for tree in format asan fuzz ninja makefiles bare; do
  if [ "$tree" = format ]; then step=format_step; else step="${tree}_tree"; fi
  echo "=== test.sh: $tree"
  start=$SECONDS
  status=0
  "$step" || status=$?
  if [ "$status" -eq 0 ]; then outcome=passed; else outcome="FAILED (status $status)"; failed=$((failed + 1)); fi
  summary+=("$(printf '%-10s %s in %d s' "$tree" "$outcome" $((SECONDS - start)))")
done

echo "=== test.sh: every step"
printf '  %s\n' "${summary[@]}"
if [ "$failed" -gt 0 ]; then
  echo "test.sh: $failed of ${#summary[@]} steps failed"
  exit 1
fi
echo "test.sh: all ${#summary[@]} steps passed"
