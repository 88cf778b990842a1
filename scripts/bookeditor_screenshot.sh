#!/usr/bin/env bash
# Bookkeeping editor windows under Xvfb on a copy of the sample firm: a booking file
# with one booking on an account the chart does not have, a script and the chart of
# accounts, each saved as a picture (default directory: build/bookeditor_screenshots).
# Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="$(realpath -m "${1:-build/bookeditor_screenshots}")"
# The program is one of the test build's (KM_TESTS on); BUILD names another such tree.
bau="${BUILD:-build/test}"
[ -f "$bau/CMakeCache.txt" ] || cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_TESTS=ON >/dev/null
cmake --build "$bau" --target km_bookeditor_screenshot -j 3 >/dev/null
arbeit="$(mktemp -d)"
firma="$arbeit/muster"
cp -r samples/hinz-kunz "$firma"
# Line 5 of January books on an account the chart does not have.
sed -i '4a BA01-9 03.01.25 Fehlbuchung 9999:1200 10,00\r' "$firma/25/01.TXT"
# A data directory of its own, with the editor's font file.
export XDG_CONFIG_HOME="$arbeit/konfig"
mkdir -p "$XDG_CONFIG_HOME/km_bookeditor_screenshot"
printf 'Courier 10\r\n' >"$XDG_CONFIG_HOME/km_bookeditor_screenshot/edifonts.ini"
mkdir -p "$ziel"
export QT_QPA_PLATFORM=xcb
# The system libraries of the display keep memory until the end (sanitizer builds).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
xvfb-run -a -s "-screen 0 1024x768x24" \
  "$PWD/$bau/tests/km_bookeditor_screenshot" "$firma/25" "$ziel" 2:01.TXT 6:BILANZ.SKT 1:KONTPLAN
rm -rf "$arbeit"
ls "$ziel"
