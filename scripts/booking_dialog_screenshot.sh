#!/usr/bin/env bash
# The sample firm's booking dialog "Barverkauf", filled in, under Xvfb, saved as a
# picture (default: build/booking_dialog_screenshots/Barverkauf.png). Not part of the
# tests.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="$(realpath -m "${1:-build/booking_dialog_screenshots}")"
bau="${BUILD:-build/test}"
[ -f "$bau/CMakeCache.txt" ] || cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_TESTS=ON >/dev/null
cmake --build "$bau" --target km_booking_dialog_screenshot -j 6 >/dev/null
arbeit="$(mktemp -d)"
cp -r samples/hinz-kunz "$arbeit/muster"
export XDG_CONFIG_HOME="$arbeit/konfig"
mkdir -p "$XDG_CONFIG_HOME" "$ziel"
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
xvfb-run -a -s "-screen 0 1024x768x24" \
  "$PWD/$bau/tests/km_booking_dialog_screenshot" "$arbeit/muster/25" "$ziel/Barverkauf.png"
rm -rf "$arbeit"
