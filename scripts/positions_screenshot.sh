#!/usr/bin/env bash
# Builds the positions screenshot program and runs it under Xvfb: the positions viewer
# on a copy of the sample firm's year 2025 with $FUHRPARK selected. The picture goes to
# the directory given (default: build/) as positionen.png. KM_BAU names a configured
# build directory to use instead of build/screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="${1:-build}"
bau="${KM_BAU:-build/screenshot}"
if [ -z "${KM_BAU:-}" ]; then
    cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=ON >/dev/null
fi
cmake --build "$bau" --target km_positions_screenshot -j 3 >/dev/null
mkdir -p "$ziel"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1000x700x24" "$bau/tests/km_positions_screenshot" "$ziel/positionen.png"
