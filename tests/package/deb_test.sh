#!/usr/bin/env bash
# The Debian package, end to end, as root: build it with cpack from the build tree, check its
# name and control fields, install it with apt-get, check the menu entry, start the installed
# program the way the menu entry does under a private X server, quit it, then remove the
# package and check its files are gone.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR VERSION
# Exits 77 (skipped) when not run as root: installing a package needs root.
set -euo pipefail
build_dir=$1 source_dir=$2 version=$3
. "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a Debian package needs root"
  exit 77
fi

apt_get() {
  # Waits for another apt or dpkg run to let go of the lock instead of failing at once.
  DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120 "$@"
}

installed_here=no
tmp=$(mktemp -d)
cleanup() {
  stop_program
  stop_xvfb
  if [ "$installed_here" = yes ]; then
    apt_get remove declimap >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
# apt reads a local package file as its own unprivileged user.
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
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for needed in qt6-qpa-plugins libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  grep -qxF "$needed" <<<"$depends" || fail "Depends lacks $needed: $(dpkg-deb -f "$deb" Depends)"
done
for field in Maintainer Section Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field"
done

# Contents: everything under /usr (nothing of the build machine's staging folders).
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\.||; s|/$||' | grep -v '^$' >"$tmp/contents"
if grep -v -e '^/usr$' -e '^/usr/' "$tmp/contents"; then
  fail "the package holds files outside /usr"
fi
for f in /usr/bin/declimap /usr/share/declimap/WMM.COF /usr/share/applications/declimap.desktop \
         /usr/share/icons/hicolor/scalable/apps/declimap.svg; do
  grep -qxF "$f" "$tmp/contents" || fail "the package lacks $f"
done

# Install. Start from no declimap at all, so the files checked below are this package's.
if dpkg-query -W -f='${db:Status-Status}' declimap 2>/dev/null | grep -qx installed; then
  echo "note: removing a declimap package that was installed before this test"
  apt_get remove declimap >/dev/null
fi
installed_here=yes
apt_get install --no-install-recommends "$deb" >"$tmp/apt-install.log" 2>&1 \
  || { cat "$tmp/apt-install.log"; fail "apt-get install"; }
[ "$(dpkg-query -W -f='${db:Status-Status}' declimap)" = installed ] || fail "declimap is not installed"

cmp "$source_dir/data/WMM.COF" /usr/share/declimap/WMM.COF || fail "the installed WMM.COF differs from data/WMM.COF"
entry=/usr/share/applications/declimap.desktop
check_desktop_entry "$entry" /usr/share/declimap

# The menu's PATH (without /usr/local, where a hand install may sit) must lead to the
# package's program.
menu_path=/usr/sbin:/usr/bin:/sbin:/bin
program=$(PATH=$menu_path command -v declimap) || fail "declimap is not on $menu_path"
dpkg -S "$program" >/dev/null 2>&1 || fail "$program does not belong to a package"

start_xvfb "$tmp"
run_like_menu "$entry" "$menu_path" "$tmp"
stop_xvfb

# Remove.
apt_get remove declimap >"$tmp/apt-remove.log" 2>&1 || { cat "$tmp/apt-remove.log"; fail "apt-get remove"; }
installed_here=no
status=$(dpkg-query -W -f='${db:Status-Status}' declimap 2>/dev/null || true)
case $status in
  ""|not-installed|config-files) ;;
  *) fail "declimap still has status '$status' after removal" ;;
esac
while read -r f; do
  [ -d "$f" ] && continue   # shared folders such as /usr/share/applications stay
  [ ! -e "$f" ] || fail "$f is still there after removal"
done <"$tmp/contents"
[ ! -e /usr/share/declimap ] || fail "/usr/share/declimap is still there after removal"

echo "package: $(basename "$deb") built, installed, run from its menu entry (exit 0) and removed"
