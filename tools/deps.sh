#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running declimap need (tools/run.sh), and
# with --test those that its tests need too (tools/test.sh).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

# What building and running the program need: tools/run.sh installs these alone.
run_packages=(
  # compiler and build system
  cmake g++ ninja-build pkg-config
  # Qt 6 Widgets (Qt Test's library too: the build's configuration asks for it), moc, the
  # platform plugins (xcb for a desktop, offscreen for the command line's chart), Qt SVG for
  # the chart written as SVG and the window icon rendered at build time
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6test6 qt6-svg-dev
  # the gazetteer is read gzip-compressed (places/); the build compresses the manual page
  zlib1g-dev gzip
  # fonts for the dialog's texts and the chart's labels
  fonts-dejavu-core
  # the map grid: UTM/UPS and MGRS from GeographicLib's projection classes (never its magnetic
  # ones); national grids through PROJ and its EPSG database, which the program reads at run time
  libgeographiclib-dev libproj-dev proj-data
  # the window's translations: Qt's lupdate and lrelease and the CMake functions that run them
  # (Qt6LinguistTools), and Qt's own translations of its standard dialogs
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  # the isogones written as GeoPackage, Shapefile or KML (GDAL/OGR)
  libgdal-dev
  # run.sh asks the X display whether it answers before it builds
  x11-utils
)

# What the test command needs besides: tools/test.sh installs these (deps.sh --test).
test_packages=(
  # every package build requires build-essential (dpkg-checkbuilddeps; the compilers alone do
  # not satisfy it)
  build-essential
  # unit tests and benchmarks
  libgtest-dev libbenchmark-dev
  # the coefficient-file fuzzer: libFuzzer with AddressSanitizer and UBSan
  clang-14 libclang-rt-14-dev
  # the sources' formatting, checked by tools/format.sh before the trees are built
  clang-format-14
  # end-to-end tests on a real X server: a virtual display, a mouse driver, window lookup and
  # properties, screenshots
  xvfb xauth xdotool imagemagick
  # the clock moved to another year for the life-span warning test
  faketime
  # the model test that reads the coefficients under a decimal-comma locale builds fr_FR, and
  # the dialog's locale tests build de_DE, en_US and fr_FR
  locales
  # the accessibility end-to-end test: a private D-Bus session, the accessibility bus and its
  # registry, and the screen readers' Python bindings to read the dialog through AT-SPI; the
  # window tests give the program a session bus of its own
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  # GeographicLib's GeoConvert gives the grid tests their expected values, PROJ's cs2cs and
  # projinfo the national-grid tests theirs
  geographiclib-tools proj-bin
  # the isogones in every format are read back with GDAL's ogrinfo in the tests
  gdal-bin
  # bench/run.sh summarises the benchmark medians; the test split is read from CTest's JSON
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

packages=("${run_packages[@]}")
case ${1-} in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--test]   (without --test: what building and running need)" >&2
    exit 64
    ;;
esac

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
