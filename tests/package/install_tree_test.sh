#!/usr/bin/env bash
# `cmake --install` of a build tree: for the configured prefix (staged with DESTDIR) and for a
# prefix given on the command line, the program, its coefficient file, the icon and a menu
# entry whose Path is that prefix's data folder. Then the program, started from the
# --prefix install the way a menu does, opens its window and quits with status 0.
# Usage: install_tree_test.sh BUILD_DIR SOURCE_DIR CONFIGURED_PREFIX
set -euo pipefail
build_dir=$1 source_dir=$2 configured_prefix=$3
. "$(dirname "$0")/lib.sh"

tmp=$(mktemp -d)
cleanup() {
  stop_program
  stop_xvfb
  rm -rf "$tmp"
}
trap cleanup EXIT

# check_tree ROOT PREFIX: the files under ROOT of an install for PREFIX (ROOT is the DESTDIR
# or empty).
check_tree() {
  local root=$1 prefix=$2 manifest
  [ -x "$root$prefix/bin/declimap" ] || fail "no program at $root$prefix/bin/declimap"
  cmp "$source_dir/data/WMM.COF" "$root$prefix/share/declimap/WMM.COF" \
    || fail "the installed WMM.COF differs from data/WMM.COF"
  [ -s "$root$prefix/share/icons/hicolor/scalable/apps/declimap.svg" ] || fail "no icon under $root$prefix"
  check_desktop_entry "$root$prefix/share/applications/declimap.desktop" "$prefix/share/declimap"
  # The manifest is what an uninstall goes by (it leaves DESTDIR out): the generated entry
  # must be in it.
  manifest=$build_dir/install_manifest.txt
  grep -qxF "$prefix/share/applications/declimap.desktop" "$manifest" \
    || fail "install_manifest.txt does not list the desktop entry"
}

# Installs, each with how it is made and its prefix: the configured prefix staged through
# DESTDIR as a distribution does, and a --prefix with a space in it.
spaced_prefix="$tmp/opt with space/declimap"
DESTDIR="$tmp/stage" cmake --install "$build_dir" >"$tmp/install1.log" || { cat "$tmp/install1.log"; fail "install with DESTDIR"; }
check_tree "$tmp/stage" "$configured_prefix"
cmake --install "$build_dir" --prefix "$spaced_prefix" >"$tmp/install2.log" || { cat "$tmp/install2.log"; fail "install with --prefix"; }
check_tree "" "$spaced_prefix"

# The icon is hand-written SVG: it must render, here at a menu's 48 pixels.
rsvg-convert -w 48 -h 48 "$spaced_prefix/share/icons/hicolor/scalable/apps/declimap.svg" -o "$tmp/icon.png" \
  || fail "the icon does not render"
[ "$(identify -format '%wx%h' "$tmp/icon.png")" = 48x48 ] || fail "the icon renders at $(identify -format '%wx%h' "$tmp/icon.png")"

start_xvfb "$tmp"
run_like_menu "$spaced_prefix/share/applications/declimap.desktop" "$spaced_prefix/bin:/usr/bin:/bin" "$tmp"
echo "install tree: program, coefficients, icon and menu entry right for both prefixes; the program ran from the menu entry and quit with 0"
