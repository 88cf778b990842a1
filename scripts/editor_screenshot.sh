#!/usr/bin/env bash
# Builds the screenshot program and runs it under Xvfb: an editor window on January's
# booking file of the sample firm with a block marked, and a second view of the same
# text. The picture goes to the path given (default: build/editor_screenshot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bild="${1:-build/editor_screenshot.png}"
cmake -S . -B build/screenshot -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=ON >/dev/null
cmake --build build/screenshot --target km_editor_screenshot -j "$(nproc)" >/dev/null
mkdir -p "$(dirname "$bild")"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x900x24" \
    ./build/screenshot/tests/km_editor_screenshot samples/hinz-kunz/25/01.TXT "$bild"
