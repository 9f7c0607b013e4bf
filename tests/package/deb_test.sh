#!/usr/bin/env bash
# The Debian package, end to end, without installing it: build it from debian/ with
# dpkg-buildpackage (source and binary) in a copy of the source tree in a temporary folder,
# check its control fields, run lintian on the .changes (the source package and the binary),
# unpack the binary with dpkg -x, check its file list and every file against its source or
# its checker, then start the unpacked program from the three unpacked menu entries, each in its
# own folder as a menu would, under a private X server, check its window's class against the
# entry, and quit it. Nothing is installed, removed or changed on the system, so an installed
# declimap stays as it was; the caller (system_unchanged.sh) checks that. Needs no root.
# Usage: deb_test.sh SOURCE_DIR VERSION APP_ID
# Exits 77 (skipped) where the Debian package tools are missing.
set -euo pipefail
source_dir=$1 version=$2 app_id=$3
. "$(dirname "$0")/lib.sh"

for tool in dpkg-buildpackage dh dpkg-deb dpkg lintian; do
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

# The source as a fresh clone has it: the files git knows, and those it would add (new, not
# ignored), as they are in the working tree (a file deleted there stays out); none of the
# build trees.
mkdir "$tmp/declimap-$version"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard \
    | tar -C "$source_dir" --null -T - --ignore-failed-read -cf - 2>/dev/null \
    | tar -C "$tmp/declimap-$version" -xf - || fail "cannot copy the source tree"
else
  tar -C "$source_dir" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$tmp/declimap-$version" -xf -
fi

# Build. The tests run in the project's own test trees, not a second time in the package
# build (the nocheck option and profile), on every core.
(cd "$tmp/declimap-$version" \
   && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -Pnocheck) \
  >"$tmp/build.log" 2>&1 || { tail -n 80 "$tmp/build.log"; fail "dpkg-buildpackage"; }
arch=$(dpkg --print-architecture)
deb=$tmp/declimap_${version}_${arch}.deb
changes=$tmp/declimap_${version}_${arch}.changes
[ -f "$deb" ] && [ -f "$changes" ] || { ls "$tmp"; fail "no package named $(basename "$deb") with its .changes"; }
chmod 644 "$tmp"/*.deb "$tmp"/*.changes "$tmp"/*.dsc "$tmp"/*.tar.* "$tmp"/*.buildinfo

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

# lintian on the .changes (the source package and the binaries): no error and no warning,
# and no override hides one. Its home and its scratch files (it leaves some behind) go to the
# temporary folder; as root it runs as nobody.
mkdir -m 777 "$tmp/lintian-home" "$tmp/lintian-tmp"
lintian_run=(env HOME="$tmp/lintian-home" TMPDIR="$tmp/lintian-tmp"
             lintian --no-cfg --fail-on error,warning --display-level '>=warning' "$changes")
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
overrides=$(cd "$tmp/declimap-$version/debian" && ls -d source/lintian-overrides ./*lintian-overrides 2>/dev/null || true)
[ -z "$overrides" ] || fail "debian/ carries lintian overrides: $overrides"
echo "lintian: no errors, no warnings, no overrides"

# Contents: exactly these files, one a line (a file the package gains is a line more),
# everything under /usr (nothing of the build machine's staging folders).
expected_files=(
  /usr/bin/declimap
  /usr/share/declimap/WMM.COF
  /usr/share/declimap/places/gazetteer.tsv.gz
  /usr/share/declimap/places/gazetteer.index
  /usr/share/declimap/models/IGRF14/igrf14coeffs.txt
  /usr/share/declimap/models/WMM2015v2/WMM.COF
  /usr/share/declimap/models/WMM2020/WMM.COF
  /usr/share/declimap/models/WMM2025/WMM.COF
  /usr/share/declimap/models/WMMHR2025/WMM.COF
  "/usr/share/applications/$app_id.desktop"
  "/usr/share/applications/$app_id.wmm2000.desktop"
  "/usr/share/applications/$app_id.wmm2025.desktop"
  /usr/share/icons/hicolor/scalable/apps/declimap.svg
  /usr/share/man/man1/declimap.1.gz
  /usr/share/doc/declimap/copyright
  /usr/share/doc/declimap/changelog.gz
  "/usr/share/metainfo/$app_id.metainfo.xml"
)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\.||' | sort >"$tmp/contents"
printf '%s\n' "${expected_files[@]}" | sort >"$tmp/expected"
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

# The three menu entries, as a menu starts them: /usr of the entries is the unpacked /usr.
start_xvfb "$tmp"
for entry in "$app_id.desktop" "$app_id.wmm2000.desktop" "$app_id.wmm2025.desktop"; do
  mkdir -p "$tmp/run-$entry"
  run_like_menu "$tmp/root/usr/share/applications/$entry" "$tmp/root" "$tmp/run-$entry"
done

echo "package: $(basename "$deb") built, checked, unpacked and run from the three menu entries (exit 0); nothing installed"
