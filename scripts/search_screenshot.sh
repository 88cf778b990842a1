#!/usr/bin/env bash
# The search dialog under Xvfb on a renamed copy of the sample firm: starts kamor, opens
# the dialog with F3, types "Miete", starts the search with Alt+S and takes a
# screenshot of the dialog and the hits in the main window (default:
# build/search_screenshot.png; KAMOR=path uses that kamor). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bild="$(realpath -m "${1:-build/search_screenshot.png}")"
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
  sleep 3
  xdotool windowfocus --sync "$fenster" 2>/dev/null || true
  xdotool mousemove --window "$fenster" 300 300 click 1
  xdotool key F3
  suche=""
  for i in $(seq 1 50); do
    suche=$(xdotool search --name "Buchungssatz suchen" 2>/dev/null | head -1 || true)
    [ -n "$suche" ] && break
    sleep 0.1
  done
  [ -n "$suche" ] || { echo "Suchdialog nicht gefunden" >&2; kill $pid; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$suche" 2>/dev/null || true
  xdotool type --delay 80 "Miete"
  # Alt+S: "Suchen".
  xdotool key alt+s
  sleep 8
  import -window root "$3"
  kill $pid
  wait $pid 2>/dev/null || true
' bash "$firma" "$programm" "$bild"
echo "$bild"
