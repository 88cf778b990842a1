#!/usr/bin/env bash
# The account chooser under Xvfb on a renamed copy of the sample firm: starts kamor,
# runs the year (F9) so that balances are there, opens the chooser with F4 and takes a
# screenshot (default: build/chooser_screenshot.png; KAMOR=path uses that kamor); then one after "1200" was typed
# into the quick entry (..._schnell.png). Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/kamor_xvfb.sh
kamor_vorbereiten "${1:-}" build/chooser_screenshot.png
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  source "$4"
  kamor_starten "$1" "$2"
  jahr_laufen_lassen 5
  kontenwahl_oeffnen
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
  kamor_beenden
' bash "$firma" "$programm" "$bild" "$kamor_bibliothek"
echo "$bild"
