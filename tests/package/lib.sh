# Helpers shared by the install and package tests: reading a desktop entry, checking an
# installed tree, a private X server, and starting the program the way a menu does, then
# quitting it like a user. Sourced by bash scripts that run with `set -euo pipefail`.

# The dialog's window titles: the message box (the life-span warning) and the main window.
BOX_TITLE=CalculDeclination
WINDOW_TITLE="Calcul Declination"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# ---- Desktop entries

# desktop_raw_value FILE KEY: the value of KEY in the [Desktop Entry] group as written.
desktop_raw_value() {
  awk -v key="$2" '
    /^\[/ { in_group = ($0 == "[Desktop Entry]"); next }
    in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2); found = 1; exit }
    END { exit !found }
  ' "$1"
}

# desktop_unescape TEXT: a string value with its escapes \s \n \t \r \\ undone.
desktop_unescape() {
  local text=$1 out="" i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [ "$c" = '\' ] && ((i + 1 < ${#text})); then
      i=$((i + 1))
      case ${text:i:1} in
        s) c=' ' ;;
        n) c=$'\n' ;;
        t) c=$'\t' ;;
        r) c=$'\r' ;;
        *) c=${text:i:1} ;;
      esac
    fi
    out+=$c
  done
  printf '%s' "$out"
}

# desktop_value FILE KEY: the value of KEY, escapes undone.
desktop_value() {
  local raw
  raw=$(desktop_raw_value "$1" "$2") || return 1
  desktop_unescape "$raw"
}

# desktop_exec_argv FILE: the words of FILE's Exec, one a line, as a desktop splits them:
# string escapes undone, then the Exec quoting (a word in double quotes may hold spaces;
# inside, a backslash escapes \ " ` $) and %% read as %. Fails on a field code such as %f,
# which our entries never use, and on an unclosed quote.
desktop_exec_argv() {
  local value word="" quoted=no started=no i c
  value=$(desktop_value "$1" Exec) || fail "$1: no Exec"
  for ((i = 0; i < ${#value}; i++)); do
    c=${value:i:1}
    if [ "$quoted" = yes ]; then
      case $c in
        '"') quoted=no ;;
        '\') i=$((i + 1)); word+=${value:i:1} ;;
        '%') [ "${value:i+1:1}" = % ] || fail "$1: field code %${value:i+1:1} in Exec"
             i=$((i + 1)); word+=% ;;
        *) word+=$c ;;
      esac
      continue
    fi
    case $c in
      ' ') if [ "$started" = yes ]; then printf '%s\n' "$word"; fi
           word="" started=no ;;
      '"') quoted=yes started=yes ;;
      '%') [ "${value:i+1:1}" = % ] || fail "$1: field code %${value:i+1:1} in Exec"
           i=$((i + 1)); word+=% started=yes ;;
      *) word+=$c started=yes ;;
    esac
  done
  [ "$quoted" = no ] || fail "$1: unclosed quote in Exec: $value"
  if [ "$started" = yes ]; then printf '%s\n' "$word"; fi
}

# check_desktop_entry FILE PROGRAM WORK_DIR NAME: the entry validates without a remark, starts
# PROGRAM (an absolute path, no arguments) in WORK_DIR, is called NAME and names our icon.
check_desktop_entry() {
  local file=$1 program=$2 work_dir=$3 name=$4 remarks argv
  [ -f "$file" ] || fail "no desktop entry at $file"
  remarks=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate rejects $file: $remarks"
  [ -z "$remarks" ] || fail "desktop-file-validate remarks on $file: $remarks"
  argv=$(desktop_exec_argv "$file")
  [ "$argv" = "$program" ] || fail "$file: Exec runs '$argv', expected '$program'"
  [ "$(desktop_value "$file" Path)" = "$work_dir" ] \
    || fail "$file: Path is '$(desktop_value "$file" Path)', expected '$work_dir'"
  [ "$(desktop_value "$file" Name)" = "$name" ] || fail "$file: Name is '$(desktop_value "$file" Name)'"
  [ "$(desktop_value "$file" Icon)" = declimap ] || fail "$file: Icon is '$(desktop_value "$file" Icon)'"
  [ "$(desktop_value "$file" Terminal)" = false ] || fail "$file: Terminal is not false"
  # The window's class that run_like_menu checks against.
  [ -n "$(desktop_value "$file" StartupWMClass)" ] || fail "$file: no StartupWMClass"
}

# ---- An installed tree

# check_installed_tree ROOT PREFIX SOURCE_DIR APP_ID: the files of an install for PREFIX that
# sit under ROOT (a DESTDIR, an extracted package, or empty for a real install), each against
# its source or its checker: the program; WMM-2000 and every model of the library
# data/models in its own folder, byte for byte, and the library answering by date; the
# gazetteer, which the program finds from its own folder; the three menu entries; the icon;
# the manual page; the copyright and changelog; the AppStream metadata.
check_installed_tree() {
  local root=$1 prefix=$2 source_dir=$3 app_id=$4
  local data=$root$prefix/share/declimap doc=$root$prefix/share/doc/declimap
  local man=$root$prefix/share/man/man1/declimap.1.gz
  local metainfo=$root$prefix/share/metainfo/$app_id.metainfo.xml
  local apps=$root$prefix/share/applications model models_source models_installed out folder epoch file case

  [ -x "$root$prefix/bin/declimap" ] || fail "no program at $root$prefix/bin/declimap"

  cmp "$source_dir/data/WMM.COF" "$data/WMM.COF" || fail "the installed WMM.COF differs from data/WMM.COF"
  models_source=$(cd "$source_dir/data/models" && ls -d */ | tr -d /)
  models_installed=$(cd "$data/models" && ls -d */ | tr -d /)
  [ "$models_installed" = "$models_source" ] \
    || fail "installed models '$(echo $models_installed)', expected '$(echo $models_source)'"
  for model in $models_source; do
    [ "$(ls "$data/models/$model")" = "$(ls "$source_dir/data/models/$model")" ] \
      || fail "the installed model folder $model holds '$(ls "$data/models/$model")'"
    for file in "$source_dir/data/models/$model"/*; do
      cmp "$file" "$data/models/$model/$(basename "$file")" \
        || fail "the installed $model/$(basename "$file") differs from data/models"
    done
  done
  [ "$(ls "$data/models/WMM2025")" = WMM.COF ] || fail "the WMM2025 folder holds more than WMM.COF"
  [ "$(ls "$data/models/IGRF14")" = igrf14coeffs.txt ] || fail "the IGRF14 folder holds more than its table"
  # The library answers each date with its model, from the library folder and from anywhere
  # else (the installed library beside the program): IGRF-14 in 1962, WMM-2025 in 2027.
  for folder in "$data/models" "$root$prefix"; do
    for case in 1962-05-01:IGRF-14 2027-06-01:WMM-2025; do
      out=$(cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY "$root$prefix/bin/declimap" \
              --latitude 48.39 --longitude -4.49 --date "${case%%:*}" --all 2>&1) \
        || fail "declimap --date ${case%%:*} in $folder: $out"
      [ "$(awk '{ print $7 }' <<<"$out")" = "${case#*:}" ] \
        || fail "declimap --date ${case%%:*} in $folder printed '$out', not a line of ${case#*:}"
    done
  done
  # Each shipped WMM loads: the command line, started in the model's folder without a
  # display, prints a declination for a year inside the model's life span.
  for folder in "$data" "$data"/models/WMM*/; do
    epoch=$(awk 'NR == 1 { print int($1); exit }' "$folder/WMM.COF")
    out=$(cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY "$root$prefix/bin/declimap" \
            --latitude 48.39 --longitude -4.49 --year "$((epoch + 1))" 2>&1) \
      || fail "declimap in $folder: $out"
    grep -qxE -- '-?[0-9]+\.[0-9]{2}' <<<"$out" || fail "declimap in $folder printed '$out'"
  done

  # The gazetteer: the program finds it beside itself (../share/declimap/places) from any
  # folder, and --version gives GeoNames' attribution.
  cmp "$source_dir/data/places/gazetteer.tsv.gz" "$data/places/gazetteer.tsv.gz" \
    || fail "the installed gazetteer differs from data/places/gazetteer.tsv.gz"
  # Its index, which the program maps: when it is refused, the program says so on standard
  # error (and reads the table instead), so a clean standard error below shows it was used.
  [ -s "$data/places/gazetteer.index" ] || fail "no gazetteer index under $data/places"
  out=$(cd "$data" && env -u DISPLAY -u WAYLAND_DISPLAY "$root$prefix/bin/declimap" --place Wien --year 2001 2>&1 >/dev/null) \
    || fail "declimap --place Wien: $out"
  [ "$out" = "declimap: Wien — Vienna, Vienna, Austria: 48.20849, 16.37208" ] \
    || fail "declimap --place Wien, from the installed index: $out"
  out=$(cd "$data" && env -u DISPLAY -u WAYLAND_DISPLAY "$root$prefix/bin/declimap" --place Brest --year 2001 2>&1) \
    || fail "declimap --place Brest: $out"
  grep -qx 'declimap: Brest, Brittany, France: 48.39029, -4.48628' <<<"$out" \
    || fail "declimap --place Brest took another place: $out"
  out=$(env -u DISPLAY "$root$prefix/bin/declimap" --version)
  grep -q '^Place names: GeoNames (geonames.org), CC BY 4.0' <<<"$out" \
    || fail "declimap --version gives no attribution for the place names: $out"

  check_desktop_entry "$apps/$app_id.desktop" "$prefix/bin/declimap" "$prefix/share/declimap/models" Declimap
  check_desktop_entry "$apps/$app_id.wmm2000.desktop" "$prefix/bin/declimap" "$prefix/share/declimap" \
    "Declimap (WMM-2000)"
  check_desktop_entry "$apps/$app_id.wmm2025.desktop" "$prefix/bin/declimap" \
    "$prefix/share/declimap/models/WMM2025" "Declimap (WMM-2025)"
  [ -s "$root$prefix/share/icons/hicolor/scalable/apps/declimap.svg" ] || fail "no icon under $root$prefix"

  # The manual page: gzipped, clean for both formatters, and with the sections a reader
  # looks for.
  gzip -t "$man" || fail "$man is no good gzip file"
  out=$(zcat "$man" | mandoc -T lint -W warning 2>&1) || fail "mandoc finds faults in the manual page: $out"
  out=$(zcat "$man" | MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null) || fail "man cannot format the manual page: $out"
  [ -z "$out" ] || fail "man warns on the manual page: $out"
  # Read whole before grep: grep -q stops at its match, and zcat, cut off, would fail the pipe.
  local page
  page=$(zcat "$man")
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" FILES EXAMPLES; do
    grep -qx "\.SH \"\?$section\"\?" <<<"$page" || fail "the manual page has no section $section"
  done

  # Debian's copyright in the machine-readable format, with a paragraph for each licence,
  # and the changelog, gzipped without a name or time stamp inside.
  head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "$doc/copyright is not in the machine-readable format"
  for license in Expat public-domain ISC CC-BY-4.0; do
    grep -qx "License: $license" "$doc/copyright" || fail "$doc/copyright has no text for $license"
  done
  gzip -t "$doc/changelog.gz" || fail "changelog.gz is no good gzip file"
  [ "$(head -c 8 "$doc/changelog.gz" | od -An -tx1 | tr -d ' \n')" = 1f8b080000000000 ] \
    || fail "changelog.gz keeps a file name or time stamp (gzip -n)"

  out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) \
    || fail "appstreamcli rejects $metainfo: $out"
  for entry in "$app_id.desktop" "$app_id.wmm2000.desktop" "$app_id.wmm2025.desktop"; do
    grep -qF "<launchable type=\"desktop-id\">$entry</launchable>" "$metainfo" \
      || fail "the metadata does not launch $entry"
  done
}

# ---- A private X server and the program on it

. "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"

# start_xvfb DIR: starts a private X server and session bus (see tests/xvfb.sh), sets XVFB_PID
# and TEST_DISPLAY. The caller's EXIT trap must call stop_xvfb.
start_xvfb() {
  private_bus "$1/session" || fail "the private session bus did not start: $(cat "$1/session/bus.log")"
  if ! launch_xvfb "$1"; then
    cat "$1/xvfb.log" >&2
    fail "Xvfb did not start"
  fi
  TEST_DISPLAY=$XVFB_DISPLAY
}

stop_xvfb() {
  stop_private_session
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

stop_program() {
  if [ -n "${PROGRAM_PID:-}" ] && kill -0 "$PROGRAM_PID" 2>/dev/null; then
    kill_tree "$PROGRAM_PID"
  fi
  PROGRAM_PID=
}

# find_window TITLE: the id of a visible window whose title is exactly TITLE, or nothing.
find_window() {
  DISPLAY=$TEST_DISPLAY xdotool search --onlyvisible --name "^${1}\$" 2>/dev/null | head -n1 || true
}

# press WINDOW KEYS: gives WINDOW the keyboard focus (there is no window manager), waits until
# it has it, and types KEYS.
press() {
  DISPLAY=$TEST_DISPLAY timeout "$EVENT_BOUND_S" xdotool windowfocus --sync "$1" \
    || fail "gave up after ${EVENT_BOUND_S}s waiting for the keyboard focus on window $1"
  DISPLAY=$TEST_DISPLAY xdotool key "$2"
}

# window_class WINDOW: the class part of WINDOW's WM_CLASS (the second of its two strings).
window_class() {
  DISPLAY=$TEST_DISPLAY xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p'
}

show_program_output() {
  echo "--- program output:" >&2
  cat "$RUN_DIR/program.log" >&2 || true
  echo "---" >&2
}

# program_ended_early: the program has ended though it should run; fails with its status.
program_ended_early() {
  local status=0
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_PID=
  show_program_output
  if [ "$status" -eq 2 ]; then
    fail "the program ended with status 2 before its window showed: no readable WMM.COF in its folder"
  fi
  fail "the program ended with status $status before its window showed"
}

# window_icon_sizes WINDOW: the sizes of the icon WINDOW carries (_NET_WM_ICON), as WxH, one a line.
window_icon_sizes() {
  # xprop cuts long properties short unless told otherwise; the 256-pixel icon is long.
  DISPLAY=$TEST_DISPLAY xprop -len 100000000 -id "$1" _NET_WM_ICON \
    | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p'
}

# run_like_menu ENTRY ROOT DIR: starts the program as a desktop does with ENTRY, that is its
# Exec in its Path, with ROOT put before both (where a staged or extracted tree sits; empty for
# a real install), on the X server of start_xvfb with the X11 platform plugin, a PATH without
# the program's folder and a home of its own under DIR, so nothing of the user's changes.
# Closes the life-span box if one comes, then checks that the program runs in the entry's
# folder (its working directory in /proc), that its window's class (WM_CLASS, read with xprop)
# is the entry's StartupWMClass, and that its window carries the icon from 16 to 256 pixels;
# quits with the Quit button's Alt+Q and expects exit status 0. Every wait is for an event,
# bounded by EVENT_BOUND_S (tests/xvfb.sh). Sets PROGRAM_PID while it runs; the caller's EXIT
# trap must call stop_program.
run_like_menu() {
  local entry=$1 root=$2 argv work_dir expected_dir program home box boxes=0 window cwd sizes status
  local deadline wm_class
  RUN_DIR=$3
  argv=$(desktop_exec_argv "$entry")
  [ "$(wc -l <<<"$argv")" -eq 1 ] || fail "$entry: Exec has arguments this test does not expect: $argv"
  program=$root$argv
  work_dir=$root$(desktop_value "$entry" Path)
  [ -d "$work_dir" ] || fail "the entry's Path $work_dir is no folder"
  expected_dir=$(cd "$work_dir" && pwd -P)
  home=$RUN_DIR/home
  mkdir -p "$home/.config" "$home/.cache" "$home/.local/share" "$home/runtime"
  chmod 700 "$home/runtime"

  (
    cd "$work_dir"
    export PATH=/usr/bin:/bin DISPLAY=$TEST_DISPLAY HOME=$home XDG_CONFIG_HOME=$home/.config \
           XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/runtime
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    exec "$program"
  ) >"$RUN_DIR/program.log" 2>&1 &
  PROGRAM_PID=$!

  # The life-span box, if the model's years are past, comes before the window.
  window=
  deadline=$((SECONDS + EVENT_BOUND_S))
  while ((SECONDS < deadline)); do
    kill -0 "$PROGRAM_PID" 2>/dev/null || program_ended_early
    box=$(find_window "$BOX_TITLE")
    if [ -n "$box" ]; then
      press "$box" Return
      boxes=$((boxes + 1))
    else
      window=$(find_window "$WINDOW_TITLE")
      [ -z "$window" ] || break
    fi
    sleep 0.1
  done
  [ -n "$window" ] || { show_program_output; fail "gave up after ${EVENT_BOUND_S}s waiting for the window '$WINDOW_TITLE'"; }

  cwd=$(readlink "/proc/$PROGRAM_PID/cwd") || fail "cannot read the working directory of $PROGRAM_PID"
  [ "$cwd" = "$expected_dir" ] || fail "$entry: the program runs in '$cwd', expected '$expected_dir'"
  wm_class=$(window_class "$window")
  [ "$wm_class" = "$(desktop_value "$entry" StartupWMClass)" ] \
    || fail "$entry: the window's class is '$wm_class', the entry's StartupWMClass '$(desktop_value "$entry" StartupWMClass)'"
  sizes=$(window_icon_sizes "$window")
  for size in 16x16 256x256; do
    grep -qx "$size" <<<"$sizes" || fail "the window's icon has no $size image (it has: $(echo $sizes))"
  done

  press "$window" alt+q
  deadline=$((SECONDS + EVENT_BOUND_S))
  while kill -0 "$PROGRAM_PID" 2>/dev/null && ((SECONDS < deadline)); do
    sleep 0.1
  done
  if kill -0 "$PROGRAM_PID" 2>/dev/null; then
    show_program_output
    fail "gave up after ${EVENT_BOUND_S}s waiting for the program to end after Alt+Q"
  fi
  status=0
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_PID=
  [ "$status" -eq 0 ] || { show_program_output; fail "the program ended with status $status"; }
  echo "menu entry $(basename "$entry"): ran $program in $cwd, $boxes message box(es) closed," \
       "window class $wm_class, window icon $(echo $sizes), exit 0"
}
