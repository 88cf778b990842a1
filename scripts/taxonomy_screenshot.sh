#!/usr/bin/env bash
# The E-Bilanz taxonomy view under Xvfb on a renamed copy of the sample firm, whose
# E-Bilanz script is put in place as Taxonomie.skt: starts kamor, runs the year (F9),
# opens the account chooser (F4) and there "E-Bilanz", which runs Taxonomie.skt and
# opens the view; takes a screenshot (default: build/taxonomy_screenshot.png;
# KAMOR=path uses that kamor), then one after "*kassenbestand" was typed into the search
# field as a part ("*" before it: contained anywhere in the node text, whose count
# comes first) (..._suche.png). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bild="$(realpath -m "${1:-build/taxonomy_screenshot.png}")"
# KAMOR names an already built kamor; otherwise a release build is made.
if [ -z "${KAMOR:-}" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF >/dev/null
  cmake --build build/release --target kamor -j 3 >/dev/null
fi
firma="$(mktemp -d)/muster"
cp -r samples/hinz-kunz "$firma"
# A renamed firm: the set-up for copies of the sample firm does not run.
sed -i 's/^Firma=HINZ und KUNZ GmbH/Firma=Muster und Partner/' "$firma/STANDARD.KMU"
cp "$firma/25/EBILANZ.SKT" "$firma/25/Taxonomie.skt"
mkdir -p "$(dirname "$bild")"
programm="$(realpath "${KAMOR:-build/release/kamor}")"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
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
  sleep 6
  xdotool windowfocus --sync "$fenster" 2>/dev/null || true
  xdotool key F4
  wahl=""
  for i in $(seq 1 50); do
    wahl=$(xdotool search --name "Konto" 2>/dev/null | grep -v "^$fenster$" | head -1 || true)
    [ -n "$wahl" ] && break
    sleep 0.1
  done
  [ -n "$wahl" ] || { echo "Kontenwahl nicht gefunden" >&2; kill $pid; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$wahl" 2>/dev/null || true
  # Alt+E: "E-Bilanz".
  xdotool key alt+e
  tax=""
  for i in $(seq 1 100); do
    tax=$(xdotool search --name "E-Bilanz Taxonomie" 2>/dev/null | head -1 || true)
    [ -n "$tax" ] && break
    sleep 0.1
  done
  sleep 2
  import -window root "$3"
  basis="${3%.png}"
  if [ -n "$tax" ]; then
    xdotool windowfocus --sync "$tax" 2>/dev/null || true
    # Alt+S: the search field.
    xdotool key alt+s
    xdotool type --delay 80 "*kassenbestand"
    sleep 1.5
    import -window root "${basis}_suche.png"
  fi
  kill $pid
  wait $pid 2>/dev/null || true
' bash "$firma" "$programm" "$bild"
echo "$bild"
