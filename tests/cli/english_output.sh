#!/usr/bin/env bash
# The command line stays English whatever the desktop's language: each command's standard
# output, standard error and exit status under German, French and Spanish (LANGUAGE, LC_ALL
# and LANG, through tests/with_locale.sh) are byte for byte those under C. Scripts read them;
# only the window is translated.
#
# usage: english_output.sh DECLIMAP_PROGRAM MODEL_LIBRARY_DIR
#        english_output.sh --run OUTPUT_DIR DECLIMAP_PROGRAM   (the commands, in the locale given)
set -euo pipefail

# A place and its details, a place found by name (the gazetteer beside the program), the
# three norths and a bearing, usage errors and a value out of range, the help.
commands=(
  "--latitude 48.39 --longitude -4.49 --all"
  "48.39 -4.49 --date 2026-03-01 --all"
  "--place Munich --all"
  "--find Geneva"
  "--latitude 57.1 --longitude -4.5 --grid --bearing 45 --from magnetic"
  "--latitude 95 --longitude 0"
  "--latitude 48 --longitude"
  "--year 1800 --latitude 0 --longitude 0"
  "--no-such-option"
  "--help"
)

if [ "${1:-}" = --run ]; then
  out=$2
  program=$3
  for i in "${!commands[@]}"; do
    read -r -a args <<<"${commands[$i]}"
    status=0
    "$program" "${args[@]}" >"$out/$i.out" 2>"$out/$i.err" || status=$?
    echo "$status" >"$out/$i.status"
  done
  exit 0
fi

program=$(realpath "$1")
library=$2
here=$(cd "$(dirname "$0")" && pwd)
with_locale=$here/../with_locale.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$library"

# Each locale is built once (with_locale.sh) and runs every command.
mkdir "$work/C"
bash "$with_locale" C bash "$here/english_output.sh" --run "$work/C" "$program"
failures=0
for case in "de_DE.UTF-8 de" "fr_FR.UTF-8 fr:de" "es_ES.UTF-8 es"; do
  read -r locale language <<<"$case"
  dir=$work/${locale%%.*}
  mkdir "$dir"
  status=0
  bash "$with_locale" "$locale" env LANGUAGE="$language" bash "$here/english_output.sh" --run "$dir" "$program" ||
    status=$?
  if [ "$status" -eq 77 ]; then
    echo "skipped: $locale cannot be built"
    exit 77
  fi
  for i in "${!commands[@]}"; do
    for stream in out err status; do
      if ! cmp -s "$work/C/$i.$stream" "$dir/$i.$stream"; then
        echo "FAIL: declimap ${commands[$i]}: standard $stream differs under $locale, LANGUAGE=$language:"
        diff "$work/C/$i.$stream" "$dir/$i.$stream" | head -20 || true
        failures=$((failures + 1))
      fi
    done
  done
done
# Each command did say something: an empty output everywhere would prove nothing.
for i in "${!commands[@]}"; do
  if [ ! -s "$work/C/$i.out" ] && [ ! -s "$work/C/$i.err" ]; then
    echo "FAIL: declimap ${commands[$i]} said nothing under C"
    failures=$((failures + 1))
  fi
done
echo "${#commands[@]} commands under 3 languages, $failures differences"
[ "$failures" -eq 0 ]
