#!/usr/bin/env bash
# Fails where the program's sources read or write a number with a call that follows the C
# library's locale (a desktop with decimal commas turns "48.39" into 48 or "48,39"): strtod
# and its kin, std::stod, atof, the scanf family, a printf-style format with a floating-point
# conversion, std::to_string of a floating-point value's usual names, and QLocale in the units
# that write for scripts and files. Only numbers/ may wrap such calls, in the C locale.
#
# usage: no_locale_numbers.sh SOURCE_DIR
# First checks that each forbidden form in data/forbidden.txt is found, so that the search
# itself cannot quietly find nothing.
set -euo pipefail

source_dir=$1
here=$(cd "$(dirname "$0")" && pwd)

# Extended regular expressions, one per form; comments (a line starting with //) are skipped.
forms=(
  '\b(std::)?sto(d|f|ld)[[:space:]]*\('
  '\b(std::)?strto(d|f|ld)(_l)?[[:space:]]*\('
  '\b(std::)?atof[[:space:]]*\('
  '\b(std::)?v?[sf]?scanf[[:space:]]*\('
  '"[^"]*%[-+ #0]*[0-9*]*(\.[0-9*]+)?[lL]?[fFeEgGaA][^"]*"'
  '\bstd::to_string[[:space:]]*\((static_cast<(double|float)>|[^()]*(_deg|_m|_nT|year|latitude|longitude)\))'
)
script_units=(model coordinates grid places cli numbers)
qlocale_form='\bQLocale\b'

matches() {  # matches FILE... : the offending lines, comments left out
  grep -nHE "$(IFS='|'; echo "${forms[*]}")" "$@" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true
}

status=0
while IFS= read -r line; do
  if [ -z "$(matches <(printf '%s\n' "$line"))" ]; then
    echo "no_locale_numbers: the search misses the forbidden form: $line"
    status=1
  fi
done <"$here/data/forbidden.txt"

# Every folder of the program's code: each with a CMakeLists.txt, so that a unit added later is
# searched too; the tests, the benchmarks and numbers/ itself aside.
units=()
for folder in "$source_dir"/*/; do
  folder=$(basename "$folder")
  case $folder in tests | bench | numbers) continue ;; esac
  [ -f "$source_dir/$folder/CMakeLists.txt" ] && units+=("$folder")
done
for expected in model coordinates grid places chart cli images ui tools; do
  if [[ " ${units[*]} " != *" $expected "* ]]; then
    echo "no_locale_numbers: the folder $expected is not searched"
    status=1
  fi
done
mapfile -t sources < <(cd "$source_dir" && find "${units[@]}" \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) 2>/dev/null | sort)
found=$(cd "$source_dir" && matches "${sources[@]}")
if [ -n "$found" ]; then
  echo "no_locale_numbers: read or written in the locale's format, use numbers/numbers.h:"
  echo "$found"
  status=1
fi
found=$(cd "$source_dir" && grep -rnE "$qlocale_form" "${script_units[@]}" --include='*.cpp' --include='*.h' || true)
if [ -n "$found" ]; then
  echo "no_locale_numbers: QLocale where numbers are written for scripts and files:"
  echo "$found"
  status=1
fi
[ "$status" -eq 0 ] && echo "no_locale_numbers: ${#sources[@]} files, none reads or writes a number in the locale's format"
exit "$status"
