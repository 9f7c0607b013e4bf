#!/usr/bin/env bash
# `cmake --install` of a build tree, always into a temporary folder: for the configured prefix
# (staged with DESTDIR, as a distribution does) and for a prefix given with --prefix whose
# name needs quoting in a menu entry. Each tree holds the program, WMM-2000 and the later
# models, the three menu entries, the icon, the manual page, copyright, changelog and metadata.
# Then the three menu entries of the --prefix install start the program as a menu does, with the
# prefix's bin folder not on PATH: it runs in the entry's folder, shows its window with its
# icon, and quits with status 0.
# Usage: install_tree_test.sh BUILD_DIR SOURCE_DIR CONFIGURED_PREFIX APP_ID
set -euo pipefail
build_dir=$1 source_dir=$2 configured_prefix=$3 app_id=$4
. "$(dirname "$0")/lib.sh"

tmp=$(mktemp -d)
cleanup() {
  stop_program
  stop_xvfb
  rm -rf "$tmp"
}
trap cleanup EXIT

# check_manifest PREFIX: the manifest, which an uninstall goes by (it leaves DESTDIR out),
# lists the generated menu entries.
check_manifest() {
  local entry
  for entry in "$app_id.desktop" "$app_id.wmm2000.desktop" "$app_id.wmm2025.desktop"; do
    grep -qxF "$1/share/applications/$entry" "$build_dir/install_manifest.txt" \
      || fail "install_manifest.txt does not list $1/share/applications/$entry"
  done
}

DESTDIR="$tmp/stage" cmake --install "$build_dir" >"$tmp/install1.log" \
  || { cat "$tmp/install1.log"; fail "install with DESTDIR"; }
check_installed_tree "$tmp/stage" "$configured_prefix" "$source_dir" "$app_id"
check_manifest "$configured_prefix"
echo "install with DESTDIR for $configured_prefix: every file right"

# A space, a quote, a dollar sign and a backquote: each needs Exec's quoting or escaping. The
# entries of this install are the ones started below.
odd_prefix="$tmp/opt with space/it's \$HOME \`date\`/declimap"
cmake --install "$build_dir" --prefix "$odd_prefix" >"$tmp/install2.log" \
  || { cat "$tmp/install2.log"; fail "install with --prefix"; }
check_installed_tree "" "$odd_prefix" "$source_dir" "$app_id"
check_manifest "$odd_prefix"
echo "install with --prefix '$odd_prefix': every file right"

# A percent sign, which Exec writes as %%. GLib's launcher does not undo that before it looks
# for the program, so this install is checked, not started.
percent_prefix="$tmp/100% declimap"
cmake --install "$build_dir" --prefix "$percent_prefix" >"$tmp/install3.log" \
  || { cat "$tmp/install3.log"; fail "install with --prefix"; }
check_installed_tree "" "$percent_prefix" "$source_dir" "$app_id"
echo "install with --prefix '$percent_prefix': every file right"

# The icon is hand-written SVG: it must render, here at a menu's 48 pixels.
rsvg-convert -w 48 -h 48 "$odd_prefix/share/icons/hicolor/scalable/apps/declimap.svg" -o "$tmp/icon.png" \
  || fail "the icon does not render"
[ "$(identify -format '%wx%h' "$tmp/icon.png")" = 48x48 ] || fail "the icon renders at $(identify -format '%wx%h' "$tmp/icon.png")"

start_xvfb "$tmp"
for entry in "$app_id.desktop" "$app_id.wmm2000.desktop" "$app_id.wmm2025.desktop"; do
  mkdir -p "$tmp/run-$entry"
  run_like_menu "$odd_prefix/share/applications/$entry" "" "$tmp/run-$entry"
done
echo "install tree: both prefixes complete; the three menu entries of the --prefix install started the program in their folders, which quit with 0"
