#!/usr/bin/env bash
# Runs a command as on a desktop set to a locale: LC_ALL and LANG name it, and a locale other
# than C is first compiled with localedef (package locales) into a temporary folder that
# LOCPATH points to, so nothing on the machine changes. LC_NUMERIC=LOCALE sets the numbers'
# locale alone (LANG C.UTF-8, LC_ALL unset), as a desktop with its own number format does.
#
# usage: with_locale.sh LOCALE COMMAND...
#        LOCALE: C, a locale such as de_DE.UTF-8, or LC_NUMERIC=de_DE.UTF-8
# Exits 77, which CTest counts as skipped, when localedef cannot build the locale.
set -euo pipefail

locale=$1
shift
numeric_only=false
if [[ $locale == LC_NUMERIC=* ]]; then
  numeric_only=true
  locale=${locale#LC_NUMERIC=}
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$locale" != C ]; then
  if ! localedef -i "${locale%%.*}" -f UTF-8 "$work/$locale" >"$work/localedef.log" 2>&1; then
    echo "skipped: localedef cannot build $locale: $(cat "$work/localedef.log")"
    exit 77
  fi
  export LOCPATH=$work
fi
unset LANGUAGE LC_NUMERIC LC_MESSAGES

# Set for the command only: this shell cannot switch to a locale it has not loaded.
status=0
if $numeric_only; then
  # C.UTF-8 is built into the C library: it needs nothing from LOCPATH.
  env -u LC_ALL LANG=C.UTF-8 LC_NUMERIC="$locale" "$@" || status=$?
else
  env LC_ALL="$locale" LANG="$locale" "$@" || status=$?
fi
exit "$status"
