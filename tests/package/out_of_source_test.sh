#!/usr/bin/env bash
# An out-of-source build, as CMake's convention has it: the source tree configured into a
# temporary folder elsewhere, the program and the gazetteer's index built there, and the
# program run from that tree finds its model library and its gazetteer (index and table) beside
# its own folder, from any working directory, as the installed program does.
# Usage: out_of_source_test.sh SOURCE_DIR GENERATOR
set -euo pipefail
source_dir=$1 generator=$2
. "$(dirname "$0")/lib.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
build=$tmp/elsewhere/build

cmake -S "$source_dir" -B "$build" -G "$generator" -DDECLIMAP_BUILD_TESTS=OFF -DDECLIMAP_BUILD_BENCHMARKS=OFF >"$tmp/configure.log" 2>&1 \
  || { cat "$tmp/configure.log"; fail "configure out of source"; }
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target declimap gazetteer_index >"$tmp/build.log" 2>&1 \
  || { tail -50 "$tmp/build.log"; fail "build out of source"; }
program=$(find "$build" -name declimap -type f -perm -u+x | head -1)
[ -n "$program" ] || fail "no program in $build"

mkdir "$tmp/anywhere"
cd "$tmp/anywhere"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --find brest 2>&1) || fail "--find brest: $out"
[ "$(head -1 <<<"$out")" = "$(printf 'Brest\tBrittany\tFrance\t48.39029\t-4.48628\t144899')" ] \
  || fail "--find brest printed: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --place München --year 2004 2>&1 >/dev/null) \
  || fail "--place München: $out"
[ "$out" = "declimap: München — Munich, Bavaria, Germany: 48.13743, 11.57549" ] \
  || fail "--place München (nothing but the place on standard error: the index was used): $out"
# The model library beside the program: WMM-2025 answers 2027.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --latitude 48.39 --longitude -4.49 --date 2027-06-01 --all 2>&1) \
  || fail "the library: $out"
[ "$(awk '{ print $7 }' <<<"$out")" = WMM-2025 ] || fail "the library beside the program answered: $out"
echo "out of source ($generator): --find, --place München and the model library answer"
