#!/usr/bin/env bash
# Builds the dialog screenshot program and runs it under Xvfb at scale factors 1 and 2:
# an editor window on the sample firm's BUCH.TXT with its find dialog open, then with
# its replace dialog open. The pictures go to the directory given (default: build/):
# suchen-1.png, ersetzen-1.png, suchen-2.png, ersetzen-2.png. KM_BAU names a configured
# build directory to use instead of build/screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="${1:-build}"
bau="${KM_BAU:-build/screenshot}"
if [ -z "${KM_BAU:-}" ]; then
    cmake -S . -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=ON >/dev/null
fi
cmake --build "$bau" --target km_dialog_screenshot -j 3 >/dev/null
mkdir -p "$ziel"
for faktor in 1 2; do
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$faktor" xvfb-run -a -s "-screen 0 $((1400 * faktor))x$((900 * faktor))x24" \
        "$bau/tests/km_dialog_screenshot" samples/hinz-kunz/25/BUCH.TXT \
        "$ziel/suchen-$faktor.png" "$ziel/ersetzen-$faktor.png"
done
