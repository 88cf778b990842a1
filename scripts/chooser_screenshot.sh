#!/usr/bin/env bash
# The account chooser under Xvfb on a renamed copy of the sample firm: starts kamor,
# runs the year (F9) so that balances are there, opens the chooser with F4 and takes a
# screenshot (default: build/chooser_screenshot.png; KAMOR=path uses that kamor); then one after "1200" was typed
# into the quick entry (..._schnell.png). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bild="$(realpath -m "${1:-build/chooser_screenshot.png}")"
# KAMOR names an already built kamor; otherwise a release build is made.
if [ -z "${KAMOR:-}" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF >/dev/null
  cmake --build build/release --target kamor -j 3 >/dev/null
fi
firma="$(mktemp -d)/muster"
cp -r samples/hinz-kunz "$firma"
# A renamed firm: the set-up for copies of the sample firm does not run.
sed -i 's/^Firma=HINZ und KUNZ GmbH/Firma=Muster und Partner/' "$firma/STANDARD.KMU"
mkdir -p "$(dirname "$bild")"
programm="$(realpath "${KAMOR:-build/release/kamor}")"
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
  sleep 5
  xdotool windowfocus --sync "$fenster" 2>/dev/null || true
  xdotool key F4
  wahl=""
  for i in $(seq 1 50); do
    wahl=$(xdotool search --name "Konto" 2>/dev/null | grep -v "^$fenster$" | head -1 || true)
    [ -n "$wahl" ] && break
    sleep 0.1
  done
  sleep 1.5
  import -window root "$3"
  basis="${3%.png}"
  if [ -n "$wahl" ]; then
    xdotool windowfocus --sync "$wahl" 2>/dev/null || true
    # Alt+S: the quick-entry field.
    xdotool key alt+s
    xdotool type --delay 80 "1200"
    sleep 1
    import -window root "${basis}_schnell.png"
  fi
  kill $pid
  wait $pid 2>/dev/null || true
' bash "$firma" "$programm" "$bild"
echo "$bild"
