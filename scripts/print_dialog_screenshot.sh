#!/usr/bin/env bash
# The print dialog under Xvfb, saved as a picture, beside a printed page of the sample
# firm's payment reminder form turned into a picture (default directory:
# build/print_dialog_screenshots). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="$(realpath -m "${1:-build/print_dialog_screenshots}")"
bau="${BUILD:-build/test}"
[ -f "$bau/CMakeCache.txt" ] || cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_TESTS=ON >/dev/null
cmake --build "$bau" --target km_print_dialog_screenshot -j 3 >/dev/null
arbeit="$(mktemp -d)"
cp -r samples/hinz-kunz "$arbeit/muster"
export XDG_CONFIG_HOME="$arbeit/konfig"
mkdir -p "$XDG_CONFIG_HOME" "$ziel"
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
xvfb-run -a -s "-screen 0 1024x768x24" \
  "$PWD/$bau/tests/km_print_dialog_screenshot" "$arbeit/muster/25" "$ziel"
pdftoppm -r 60 -png -singlefile "$ziel/Zahlungserinnerung.pdf" "$ziel/Zahlungserinnerung"
echo "$ziel/Druckdialog.png $ziel/Zahlungserinnerung.png"
rm -rf "$arbeit"
