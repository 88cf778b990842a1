#!/usr/bin/env bash
# The dialog editor on the sample booking dialog "Barverkauf" with its design surface,
# grid, a multiple selection and a rubber band, under Xvfb, saved as a picture
# (default: build/dialog_editor_screenshots/Dialogeditor.png). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="$(realpath -m "${1:-build/dialog_editor_screenshots}")"
bau="${BUILD:-build/test}"
[ -f "$bau/CMakeCache.txt" ] || cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_TESTS=ON >/dev/null
cmake --build "$bau" --target km_dialog_editor_screenshot -j 6 >/dev/null
arbeit="$(mktemp -d)"
cp -r samples/hinz-kunz "$arbeit/muster"
export XDG_CONFIG_HOME="$arbeit/konfig"
mkdir -p "$XDG_CONFIG_HOME" "$ziel"
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
xvfb-run -a -s "-screen 0 1600x900x24" \
  "$PWD/$bau/tests/km_dialog_editor_screenshot" "$arbeit/muster/25" "$ziel/Dialogeditor.png"
rm -rf "$arbeit"
