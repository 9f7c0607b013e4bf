#!/usr/bin/env bash
# The Debian package, end to end, without installing it: build it with cpack from the build
# tree into a temporary folder, check its control fields, run lintian on it, unpack it there
# with dpkg -x, check its file list and every file against its source or its checker, then
# start the unpacked program from the three unpacked menu entries, each in its own folder as a
# menu would, under a private X server, and quit it. Nothing is installed, removed or changed
# on the system, so an installed declimap stays as it was; the caller (system_unchanged.sh)
# checks that. Needs no root.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
# Exits 77 (skipped) where the Debian package tools are missing.
set -euo pipefail
build_dir=$1 source_dir=$2 version=$3 app_id=$4
. "$(dirname "$0")/lib.sh"

for tool in cpack dpkg-deb dpkg lintian; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool here to build and check a Debian package"; exit 77; }
done

tmp=$(mktemp -d)
cleanup() {
  stop_program
  stop_xvfb
  rm -rf "$tmp"
}
trap cleanup EXIT
# lintian reads the package as an unprivileged user when this runs as root.
chmod 755 "$tmp"

# Build.
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb=$tmp/out/declimap_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$tmp/out"; fail "no package named $(basename "$deb")"; }
chmod 644 "$deb"

# Control fields. Depends: dpkg-shlibdeps found the libraries the program links, and the X11
# platform plugin that Qt loads at run time is there too.
[ "$(dpkg-deb -f "$deb" Package)" = declimap ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "architecture $(dpkg-deb -f "$deb" Architecture)"
[ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "section $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for needed in qt6-qpa-plugins libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  grep -qxF "$needed" <<<"$depends" || fail "Depends lacks $needed: $(dpkg-deb -f "$deb" Depends)"
done
dpkg-deb -f "$deb" Maintainer | grep -qE '^[^<]+ <[^@> ]+@[^> ]+>$' \
  || fail "Maintainer is not 'Name <address>': $(dpkg-deb -f "$deb" Maintainer)"
# A summary line, then an extended description of at least one line.
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -ge 2 ] || fail "the package has no extended description"

# lintian: no error and no warning, and no override hides one. Its home and its scratch
# files (it leaves some behind) go to the temporary folder; as root it runs as nobody.
mkdir -m 777 "$tmp/lintian-home" "$tmp/lintian-tmp"
lintian_run=(env HOME="$tmp/lintian-home" TMPDIR="$tmp/lintian-tmp"
             lintian --no-cfg --fail-on error,warning --display-level '>=warning' "$deb")
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  lintian_run=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --reset-env "${lintian_run[@]}")
fi
if ! "${lintian_run[@]}" >"$tmp/lintian.log" 2>&1 || grep -q '^[EW]: ' "$tmp/lintian.log"; then
  cat "$tmp/lintian.log"
  fail "lintian finds errors or warnings in the package"
fi
if dpkg-deb -c "$deb" | grep -q 'lintian/overrides'; then
  fail "the package carries lintian overrides"
fi
echo "lintian: no errors, no warnings, no overrides"

# Contents: exactly these files, everything under /usr (nothing of the build machine's
# staging folders).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\.||' | sort >"$tmp/contents"
{
  printf '%s\n' /usr/bin/declimap \
    /usr/share/declimap/WMM.COF \
    /usr/share/declimap/places/gazetteer.tsv.gz \
    "/usr/share/applications/$app_id.desktop" \
    "/usr/share/applications/$app_id.wmm2000.desktop" \
    "/usr/share/applications/$app_id.wmm2025.desktop" \
    /usr/share/icons/hicolor/scalable/apps/declimap.svg \
    /usr/share/man/man1/declimap.1.gz \
    /usr/share/doc/declimap/copyright \
    /usr/share/doc/declimap/changelog.gz \
    "/usr/share/metainfo/$app_id.metainfo.xml"
  for file in "$source_dir"/data/models/*/*; do
    echo "/usr/share/declimap/models/$(basename "$(dirname "$file")")/$(basename "$file")"
  done
} | sort >"$tmp/expected"
diff -u "$tmp/expected" "$tmp/contents" >"$tmp/contents.diff" \
  || { cat "$tmp/contents.diff"; fail "the package's files are not the expected ones (- missing, + extra)"; }

# The changelog's latest entry is for this version.
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/declimap/changelog.gz | zcat | head -n1 \
  | grep -q "^declimap ($version) " || fail "the changelog's latest entry is not for $version"

# Unpack into the temporary folder (no package database involved) and check every file.
dpkg -x "$deb" "$tmp/root"
check_installed_tree "$tmp/root" /usr "$source_dir" "$app_id"
[ "$(env -u DISPLAY "$tmp/root/usr/bin/declimap" --version | head -n1)" = "declimap $version" ] \
  || fail "the packaged program's --version is not 'declimap $version'"
echo "package: $(wc -l <"$tmp/contents") files, all present and right"

# Both menu entries, as a menu starts them: /usr of the entries is the unpacked /usr.
start_xvfb "$tmp"
for entry in "$app_id.desktop" "$app_id.wmm2000.desktop" "$app_id.wmm2025.desktop"; do
  mkdir -p "$tmp/run-$entry"
  run_like_menu "$tmp/root/usr/share/applications/$entry" "$tmp/root" "$tmp/run-$entry"
done

echo "package: $(basename "$deb") built, checked, unpacked and run from the three menu entries (exit 0); nothing installed"
