#!/usr/bin/env bash
# kamor under Xvfb on a renamed copy of the sample firm with one booking error: starts
# it, presses F9 with xdotool when the window is there, waits for the run and takes a
# screenshot of the screen (default: build/kamor_screenshot.png; KAMOR=path uses that
# kamor); then one each with the
# "Eingabe" and the "Jahr" menu open (..._eingabe.png, ..._jahr.png) and one in the
# compact mode after a click on "immer oben" (..._kompakt.png). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/kamor_xvfb.sh
kamor_vorbereiten "${1:-}" build/kamor_screenshot.png
# Line 5 of January books on an account the chart does not have.
sed -i '4a BA01-9 03.01.25 Fehlbuchung 9999:1200 10,00\r' "$firma/25/01.TXT"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  source "$4"
  kamor_starten "$1" "$2"
  jahr_laufen_lassen 4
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
  kamor_beenden
' bash "$firma" "$programm" "$bild" "$kamor_bibliothek"
echo "$bild"
