#!/usr/bin/env bash
# kamor under Xvfb on a copy of the sample firm whose program 1 gains a small chart script
# (the revenue accounts as bars, the expense accounts as a pie) and whose "Grafiken" switch
# is on: presses F9 and takes a screenshot of the screen once the chart windows are up
# (default: build/charts_screenshot.png). Uses the kamor of the test build (build/test)
# unless KAMOR names another. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bild="$(realpath -m "${1:-build/charts_screenshot.png}")"
programm="$(realpath "${KAMOR:-build/test/kamor}")"
firma="$(mktemp -d)/muster"
cp -r samples/hinz-kunz "$firma"
sed -i 's/^Firma=HINZ und KUNZ GmbH/Firma=Muster und Partner/' "$firma/STANDARD.KMU"
sed -i 's/^AktJahr=25\r\?$/AktJahr=25\nKeineGrafiken=false/' "$firma/STANDARD.KMU"
sed -i '0,/^Schemadatei_Anz=9/s//Schemadatei_Anz=10\nSchemadatei_9=ABB.SKT/' "$firma/STANDARD.KMU"
printf '%s\r\n' \
  '// Zwei Abbildungen zur Probe' \
  '***ZEITRAUM JAHR' \
  '***AUS' \
  '***DATEI LEER.TXT' \
  '***ALLE KONTEN' \
  '[KONTO]' \
  '***EIN' \
  '***DATEI ABB.TXT' \
  '***NULLZEILEN NICHT' \
  '***ABB SAEULE' \
  '***ABB TITEL Ertraege 2025' \
  '"Ertrag"' \
  '***ALLE ERTRAGSKONTEN' \
  '[TEXT]   [HABENDIFF]' \
  '***ABB ENDE' \
  '***ABB TORTE' \
  '***ABB TITEL Aufwendungen 2025' \
  '***ALLE AUFWANDSKONTEN' \
  '[TEXT]   [SOLLDIFF]' \
  '***ABB ENDE' > "$firma/25/ABB.SKT"
mkdir -p "$(dirname "$bild")"
export QT_QPA_PLATFORM=xcb
# Settings and outputs of this run stay in a directory of its own.
export XDG_CONFIG_HOME="$(dirname "$firma")/konfig"
mkdir -p "$XDG_CONFIG_HOME"
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  set -e
  cd "$1"
  ASAN_OPTIONS=detect_leaks=0 "$2" &
  pid=$!
  fenster=""
  for i in $(seq 1 200); do
    fenster=$(xdotool search --name "Jahr 25" 2>/dev/null | head -1 || true)
    [ -n "$fenster" ] && break
    sleep 0.1
  done
  [ -n "$fenster" ] || { echo "Fenster nicht gefunden" >&2; kill $pid; exit 1; }
  sleep 3
  xdotool windowfocus --sync "$fenster" 2>/dev/null || true
  xdotool mousemove --window "$fenster" 300 300 click 1
  xdotool key F9
  sleep 10
  import -window root "$3"
  # The bar chart in front as well.
  saeulen=$(xdotool search --name "Ertraege 2025" 2>/dev/null | head -1 || true)
  if [ -n "$saeulen" ]; then
    xdotool windowraise "$saeulen" 2>/dev/null || true
    xdotool windowactivate "$saeulen" 2>/dev/null || true
    sleep 1
    import -window root "${3%.png}_saeulen.png"
  fi
  # The profit-and-loss statement of the same run, to compare the figures with.
  find "$1" "$XDG_CONFIG_HOME" -name GUV.TXT -exec cp {} "${3%.png}_guv.txt" \; 2>/dev/null || true
  kill $pid
  wait $pid 2>/dev/null || true
' bash "$firma" "$programm" "$bild"
echo "$bild"
