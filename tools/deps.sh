#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing declimap needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # compiler and build system; build-essential as well, which dpkg-checkbuilddeps requires of
  # every package build (the compilers alone do not satisfy it)
  cmake g++ ninja-build pkg-config build-essential
  # Qt 6 Widgets, Qt Test, moc, and the platform plugins (xcb for a desktop, offscreen for tests)
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6test6
  # the gazetteer is read gzip-compressed (places/); tools/make-gazetteer.sh, which remakes
  # it from npm packages, also needs nodejs and npm, which the build does not
  zlib1g-dev
  # unit tests and benchmarks
  libgtest-dev libbenchmark-dev
  # the coefficient-file fuzzer: libFuzzer with AddressSanitizer and UBSan
  clang-14 libclang-rt-14-dev
  # the sources' formatting, checked by tools/format.sh before the trees are built
  clang-format-14
  # fonts for the dialog's texts and the chart's labels
  fonts-dejavu-core
  # end-to-end tests on a real X server: a virtual display, a mouse driver, window lookup and
  # properties, screenshots
  xvfb xauth xdotool x11-utils imagemagick
  # the clock moved to another year for the life-span warning test
  faketime
  # the model test that reads the coefficients under a decimal-comma locale builds fr_FR, and
  # the dialog's locale tests build de_DE, en_US and fr_FR
  locales
  # the accessibility end-to-end test: a private D-Bus session, the accessibility bus and its
  # registry, and the screen readers' Python bindings to read the dialog through AT-SPI
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  # the map grid: UTM/UPS and MGRS from GeographicLib's projection classes (never its magnetic
  # ones); its GeoConvert tool gives the grid tests their expected values
  libgeographiclib-dev geographiclib-tools
  # national map grids (British National Grid, Lambert-93, LV95, ...): PROJ and its EPSG
  # database (proj-data, which the program reads at run time); PROJ's cs2cs and projinfo
  # give the national-grid tests their expected values
  libproj-dev proj-data proj-bin
  # the chart written as SVG (Qt's SVG generator)
  qt6-svg-dev
  # the window's translations: Qt's lupdate and lrelease, the CMake functions that run them
  # (Qt6LinguistTools), and Qt's own translations of its standard dialogs
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  # the isogones written as GeoPackage, Shapefile or KML (GDAL/OGR); the tests read every
  # format back with GDAL's ogrinfo
  libgdal-dev gdal-bin
  # bench/run.sh summarises the benchmark medians
  python3
  # the Debian package: dpkg-buildpackage and shared-library dependencies (dpkg-dev), debhelper
  # for debian/rules, and the desktop-entry check
  dpkg-dev debhelper file desktop-file-utils
  # tools/stress.sh keeps every core busy, to run the tests as on a loaded machine
  stress-ng
  # the tests read the chart written as SVG, and the installed icon, with librsvg's converter
  librsvg2-bin
  # the package test: Debian's package checker, the AppStream metadata check, and two checks
  # of the manual page (mandoc's lint, man-db's formatting with warnings)
  lintian appstream mandoc man-db
)

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: everything is installed"
  exit 0
fi

echo "deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
