#!/usr/bin/env bash
# The bank-transfer form filled in for a remembered recipient, under Xvfb, saved as a
# picture (default: build/transfer_screenshots/Ueberweisung.png). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="$(realpath -m "${1:-build/transfer_screenshots}")"
bau="${BUILD:-build/test}"
[ -f "$bau/CMakeCache.txt" ] || cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_TESTS=ON >/dev/null
cmake --build "$bau" --target km_transfer_screenshot -j 3 >/dev/null
arbeit="$(mktemp -d)"
export XDG_CONFIG_HOME="$arbeit/konfig"
mkdir -p "$XDG_CONFIG_HOME" "$ziel"
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
xvfb-run -a -s "-screen 0 1024x768x24" \
  "$PWD/$bau/tests/km_transfer_screenshot" "$arbeit" "$ziel/Ueberweisung.png"
rm -rf "$arbeit"
