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
source scripts/lib/kamor_xvfb.sh
kamor_vorbereiten "${1:-}" build/taxonomy_screenshot.png
cp "$firma/25/EBILANZ.SKT" "$firma/25/Taxonomie.skt"
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  set -e
  source "$4"
  kamor_starten "$1" "$2"
  jahr_laufen_lassen 6
  kontenwahl_oeffnen
  [ -n "$wahl" ] || { echo "Kontenwahl nicht gefunden" >&2; kill $pid; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$wahl" 2>/dev/null || true
  # Alt+E: "E-Bilanz".
  xdotool key alt+e
  tax=$(fenster_warten "E-Bilanz Taxonomie" "" 100)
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
  kamor_beenden
' bash "$firma" "$programm" "$bild" "$kamor_bibliothek"
echo "$bild"
