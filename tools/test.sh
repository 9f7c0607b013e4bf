#!/usr/bin/env bash
# Installs what is missing, builds declimap with all its tests, and runs them through CTest:
#   build/       the program and every test (g++), last, so its summary closes the output
#   build-asan/  the unit, dialog and end-to-end tests again under AddressSanitizer and UBSan
#   build-fuzz/  the coefficient-file fuzzer (clang, libFuzzer) for a bounded number of inputs
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh

jobs=$(nproc)

cmake -S . -B build-asan -G Ninja -DDECLIMAP_SANITIZE=ON -DDECLIMAP_BENCH=OFF
cmake --build build-asan -j "$jobs"
# The package tests pack what they build; an instrumented program is not one to ship.
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" -LE package

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DDECLIMAP_WITH_QT=OFF -DDECLIMAP_FUZZ=ON -DDECLIMAP_BENCH=OFF
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure --no-tests=error -L fuzz

cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
