#!/usr/bin/env bash
# kamor under Xvfb on a renamed copy of the sample firm with one booking error: starts
# it, presses F9 with xdotool when the window is there, waits for the run and takes a
# screenshot of the screen (default: build/kamor_screenshot.png); then one each with the
# "Eingabe" and the "Jahr" menu open (..._eingabe.png, ..._jahr.png) and one in the
# compact mode after a click on "immer oben" (..._kompakt.png). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bild="$(realpath -m "${1:-build/kamor_screenshot.png}")"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF >/dev/null
cmake --build build/release --target kamor -j 3 >/dev/null
firma="$(mktemp -d)/muster"
cp -r samples/hinz-kunz "$firma"
# A renamed firm: the set-up for copies of the sample firm does not run.
sed -i 's/^Firma=HINZ und KUNZ GmbH/Firma=Muster und Partner/' "$firma/STANDARD.KMU"
# Line 5 of January books on an account the chart does not have.
sed -i '4a BA01-9 03.01.25 Fehlbuchung 9999:1200 10,00\r' "$firma/25/01.TXT"
mkdir -p "$(dirname "$bild")"
programm="$PWD/build/release/kamor"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  cd "$1"
  "$2" &
  pid=$!
  fenster=""
  for i in $(seq 1 100); do
    fenster=$(xdotool search --name "Jahr 25" 2>/dev/null | head -1 || true)
    [ -n "$fenster" ] && break
    sleep 0.1
  done
  [ -n "$fenster" ] || { echo "Fenster nicht gefunden" >&2; kill $pid; exit 1; }
  sleep 2
  xdotool windowfocus --sync "$fenster" 2>/dev/null || true
  xdotool mousemove --window "$fenster" 300 300 click 1
  xdotool key F9
  sleep 4
  import -window root "$3"
  basis="${3%.png}"
  xdotool windowfocus --sync "$fenster" 2>/dev/null || true
  xdotool key alt+e
  sleep 1
  import -window root "${basis}_eingabe.png"
  xdotool key Escape
  sleep 0.5
  xdotool key alt+j
  sleep 1
  import -window root "${basis}_jahr.png"
  xdotool key Escape
  sleep 0.5
  # "immer oben" is the fourth switch of the strip'"'"'s second row.
  eval "$(xdotool getwindowgeometry --shell "$fenster")"
  xdotool mousemove --window "$fenster" "${KOMPAKT_X:-330}" "${KOMPAKT_Y:-72}" click 1
  sleep 1.5
  import -window root "${basis}_kompakt.png"
  kill $pid
  wait $pid 2>/dev/null || true
' bash "$firma" "$programm" "$bild"
echo "$bild"
