#!/usr/bin/env bash
# Runs a command as on a desktop set to a locale: LC_ALL and LANG name it, and a locale other
# than C is first compiled with localedef (package locales) into a temporary folder that
# LOCPATH points to, so nothing on the machine changes.
#
# usage: with_locale.sh LOCALE COMMAND...   (LOCALE: C, or e.g. de_DE.UTF-8)
# Exits 77, which CTest counts as skipped, when localedef cannot build the locale.
set -euo pipefail

locale=$1
shift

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
env LC_ALL="$locale" LANG="$locale" "$@" || status=$?
exit "$status"
