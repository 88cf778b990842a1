#!/usr/bin/env bash
# Designs a small form in kamor's dialog editor under Xvfb with real key presses and
# clicks (xdotool), on a copy of the sample firm, and compares the saved file after each
# step: a background picture from "Ansicht", a BITMAP element and an input field from the
# "Element" menu, both aligned with "Bearbeiten > Ausrichten > Links", undone with Ctrl+Z,
# copied with the menu and pasted with Ctrl+V, undone with the menu, copied with Ctrl+C and
# pasted with the menu; then the form is closed, opened in a new editor and saved without
# a change, which must give the same bytes. With OPENBOX=1 a window manager runs. Not part
# of CI.
#
#   bash scripts/form_design_check.sh [directory]   (default build/form_design_check)
#
# KAMOR=path uses that kamor (default: build/test/kamor, built when missing); DISPLAY_NR=n
# takes that X display number (default 99). The directory receives the pictures
# (<step>_<what>.png), the file after each step (stufe<n>.dlg) and the diffs in
# bericht.txt. Needs xvfb, xdotool and imagemagick (scripts/setup.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="$(realpath -m "${1:-build/form_design_check}")"
for befehl in Xvfb xdotool import convert; do
  command -v "$befehl" >/dev/null || { echo "$befehl fehlt (scripts/setup.sh installiert es)" >&2; exit 1; }
done
if [ -z "${KAMOR:-}" ]; then
  [ -f build/test/CMakeCache.txt ] || cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_TESTS=ON >/dev/null
  cmake --build build/test --target kamor -j "${KM_JOBS:-3}" >/dev/null
fi
programm_datei="$(realpath "${KAMOR:-build/test/kamor}")"
rm -rf "$ziel"; mkdir -p "$ziel"
arbeit="$(mktemp -d)"
export DISPLAY=":${DISPLAY_NR:-99}"
xvfb=""; wm=""; pid=""
aufraeumen() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$arbeit"
}
trap aufraeumen EXIT
Xvfb "$DISPLAY" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
if [ "${OPENBOX:-0}" = 1 ]; then openbox >/dev/null 2>&1 & wm=$!; sleep 1; fi

firma="$arbeit/muster"
cp -r samples/hinz-kunz "$firma"
sed -i 's/^Firma=HINZ und KUNZ GmbH/Firma=Muster und Partner/' "$firma/STANDARD.KMU"
F="$firma/Formulare"
# Pictures that show on screen: a printed form with a frame and two rules, and a logo
# with a red left and a blue right half (2:1, so a new 90 x 90 element becomes 90 x 45).
convert -size 600x900 xc:'#fff8dc' -stroke navy -strokewidth 8 -fill none -draw "rectangle 20,20 580,880" \
  -stroke darkgreen -strokewidth 4 -draw "line 20,300 580,300" -draw "line 20,600 580,600" \
  -fill navy -stroke none -pointsize 60 -draw "text 60,150 'VORDRUCK'" "$F/Vordruck.png"
convert -size 300x150 xc:red -fill blue -draw "rectangle 150,0 300,150" "$F/Logo.png"

bericht="$ziel/bericht.txt"
n=0
bild() { n=$((n+1)); import -window root "$ziel/$(printf %02d $n)_$1.png"; }
aktiv() {
  if [ -n "$wm" ]; then xdotool windowactivate --sync "$1" 2>/dev/null || true; else xdotool windowfocus --sync "$1"; fi
  sleep 0.4
}
warten() {
  local f="" i
  for i in $(seq 1 100); do f=$(xdotool search --name "$1" 2>/dev/null | head -1 || true); [ -n "$f" ] && break; sleep 0.1; done
  [ -n "$f" ] || { echo "Fenster \"$1\" kam nicht" >&2; exit 1; }
  echo "$f"
}
speichern() { aktiv "$ed"; xdotool key alt+d; sleep 0.4; xdotool key s; sleep 1.5; cp "$F/Neu.DLG" "$ziel/$1.dlg"; }
zeige() { echo "== $1" >>"$bericht"; diff <(cat -A "$ziel/$2.dlg") <(cat -A "$ziel/$3.dlg") >>"$bericht" || true; }

cd "$firma"
XDG_CONFIG_HOME="$arbeit/konfig" QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
  "$programm_datei" >"$ziel/kamor.log" 2>&1 &
pid=$!
haupt=$(warten "Jahr 25")
sleep 3
aktiv "$haupt"
xdotool key alt+e; sleep 0.5; xdotool key d; sleep 0.4; xdotool key f
ed=$(warten "Formulardialogeditor"); sleep 2
sf=$(warten "^Titel$")
# Without a window manager nothing keeps the surface, placed right of the editor, on
# the screen; it is moved where it can be seen whole.
[ -z "$wm" ] && xdotool windowmove "$sf" 700 520
sleep 0.5; bild editor_neu

aktiv "$ed"; xdotool key alt+a; sleep 0.5; bild menu_ansicht; xdotool key h; sleep 2
xdotool type --delay 20 "$F/Vordruck.png"; xdotool key Return; sleep 2; bild hintergrund

aktiv "$ed"; xdotool key alt+e; sleep 0.5; xdotool key Down Down Down Right; sleep 0.5; bild menu_bitmap
xdotool key b; sleep 2
xdotool type --delay 20 "$F/Logo.png"; xdotool key Return; sleep 1.5
xdotool mousemove --window "$sf" 180 90 click 1; sleep 1.5; bild bitmap_platziert
aktiv "$ed"; xdotool key alt+e; sleep 0.5; xdotool key Right; sleep 0.4; xdotool key Return; sleep 0.5
xdotool mousemove --window "$sf" 250 200 click 1; sleep 1.5; bild eingabe_platziert

aktiv "$ed"; xdotool key alt+d; sleep 0.4; xdotool key u; sleep 2
xdotool type --delay 20 "Neu.DLG"; xdotool key Return; sleep 2
cp "$F/Neu.DLG" "$ziel/stufe1.dlg"; bild gespeichert
{ echo "== stufe1 (Speichern unter)"; cat -A "$ziel/stufe1.dlg"; } >"$bericht"

xdotool mousemove --window "$sf" 160 100 click 1; sleep 0.5
xdotool keydown shift; xdotool mousemove --window "$sf" 250 200 click 1; xdotool keyup shift; sleep 0.5
aktiv "$ed"; xdotool key alt+b; sleep 0.5; xdotool key i; sleep 0.5; bild menu_ausrichten
xdotool key l; sleep 1; bild links
speichern stufe2; zeige "1->2 Bearbeiten > Ausrichten > Links" stufe1 stufe2
aktiv "$sf"; xdotool key ctrl+z; sleep 1; bild strg_z
speichern stufe3; zeige "1->3 Strg+Z (gleich stufe1)" stufe1 stufe3
aktiv "$ed"; xdotool key alt+b; sleep 0.5; bild menu_bearbeiten; xdotool key k; sleep 0.7
aktiv "$sf"; xdotool key ctrl+v; sleep 1; bild strg_v
speichern stufe4; zeige "3->4 Bearbeiten > Kopieren, Strg+V" stufe3 stufe4
aktiv "$ed"; xdotool key alt+b; sleep 0.5; xdotool key r; sleep 1; bild menu_rueckgaengig
speichern stufe5; zeige "3->5 Bearbeiten > Rückgängig (gleich stufe3)" stufe3 stufe5
aktiv "$sf"; xdotool key ctrl+c; sleep 0.5
aktiv "$ed"; xdotool key alt+b; sleep 0.5; xdotool key e; sleep 1; bild menu_einfuegen
speichern stufe6; zeige "5->6 Strg+C, Bearbeiten > Einfügen" stufe5 stufe6

aktiv "$ed"; xdotool key alt+d; sleep 0.4; xdotool key c; sleep 2; bild geschlossen
aktiv "$haupt"; xdotool key alt+e; sleep 0.5; xdotool key d; sleep 0.4; xdotool key f; sleep 3
ed=$(warten "Formulardialogeditor"); aktiv "$ed"
xdotool key alt+d; sleep 0.4; xdotool key odiaeresis; sleep 2
xdotool type --delay 20 "Neu.DLG"; xdotool key Return; sleep 2.5
bild wieder_geoeffnet
speichern stufe7
if cmp -s "$ziel/stufe6.dlg" "$ziel/stufe7.dlg"; then
  echo "== 6->7 wieder geöffnet und unverändert gespeichert: byte-gleich" >>"$bericht"
else
  zeige "6->7 wieder geöffnet und unverändert gespeichert: VERÄNDERT" stufe6 stufe7
fi
file "$ziel/stufe7.dlg" >>"$bericht"
cat "$bericht"
