#!/usr/bin/env bash
# kamor on a renamed copy of the sample firm under Xvfb: the booking file 25/01.TXT in
# its editor with the booking dialog "Barverkauf" open on an empty line, which the
# editor highlights; saved as a picture of the screen (default:
# build/booking_dialog_screenshots/Editor_Barverkauf.png). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="$(realpath -m "${1:-build/booking_dialog_screenshots}")"
bau="${BUILD:-build/test}"
[ -f "$bau/CMakeCache.txt" ] || cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_TESTS=ON >/dev/null
cmake --build "$bau" --target km_editor_booking_dialog_screenshot kamor -j 3 >/dev/null
arbeit="$(mktemp -d)"
cp -r samples/hinz-kunz "$arbeit/muster"
# A renamed firm: the set-up for copies of the sample firm does not run.
sed -i 's/^Firma=HINZ und KUNZ GmbH/Firma=Muster und Partner/' "$arbeit/muster/STANDARD.KMU"
export XDG_CONFIG_HOME="$arbeit/konfig"
mkdir -p "$XDG_CONFIG_HOME" "$ziel"
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
xvfb-run -a -s "-screen 0 1024x768x24" \
  "$PWD/$bau/tests/km_editor_booking_dialog_screenshot" "$arbeit/muster" "$PWD/$bau/kamor" \
  "$ziel/Editor_Barverkauf.png"
rm -rf "$arbeit"
