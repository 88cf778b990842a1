#!/usr/bin/env bash
# The search dialog under Xvfb on a renamed copy of the sample firm: starts kamor, opens
# the dialog with F3, types "Miete", starts the search with Alt+S and takes a
# screenshot of the dialog and the hits in the main window (default:
# build/search_screenshot.png; KAMOR=path uses that kamor). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/kamor_xvfb.sh
kamor_vorbereiten "${1:-}" build/search_screenshot.png
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  source "$4"
  kamor_starten "$1" "$2"
  sleep 3
  xdotool windowfocus --sync "$fenster" 2>/dev/null || true
  xdotool mousemove --window "$fenster" 300 300 click 1
  xdotool key F3
  suche=$(fenster_warten "Buchungssatz suchen" "" 50)
  [ -n "$suche" ] || { echo "Suchdialog nicht gefunden" >&2; kill $pid; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$suche" 2>/dev/null || true
  xdotool type --delay 80 "Miete"
  # Alt+S: "Suchen".
  xdotool key alt+s
  sleep 8
  import -window root "$3"
  kamor_beenden
' bash "$firma" "$programm" "$bild" "$kamor_bibliothek"
echo "$bild"
