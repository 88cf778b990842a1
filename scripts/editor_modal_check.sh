#!/usr/bin/env bash
# Drives the general editor under Xvfb with real key presses (xdotool, through the X
# server) on a copy of the sample firm's BUCH.TXT: the first-start notice, Ctrl+Q F (find),
# the find text typed into the dialog and Enter, text typed after the hit, Ctrl+Q A
# (replace) and Escape in its dialog, text typed again. It does this at the scale factors 1 and 2
# (QT_SCALE_FACTOR) and takes a screenshot of the screen after each step. Not part of CI.
#
#   bash scripts/editor_modal_check.sh [picture directory]   (default build/editor_modal)
#
# Needs xvfb, xdotool and imagemagick (scripts/setup.sh installs them). Pictures are named
# s<factor>_<step>_<what>.png; the script fails when a window it waits for does not come.
# Whether the typed text reached the editor is read off the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="${1:-build/editor_modal}"
for befehl in Xvfb xdotool import; do
  command -v "$befehl" >/dev/null || { echo "$befehl fehlt (scripts/setup.sh installiert es)" >&2; exit 1; }
done
cmake -S . -B build/screenshot -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=ON >/dev/null
cmake --build build/screenshot --target km_editor_modal -j "${KM_JOBS:-$(nproc)}" >/dev/null
mkdir -p "$ziel"

arbeit="$(mktemp -d)"
xvfb=""
programm=""
aufraeumen() {
  [ -n "$programm" ] && kill "$programm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$arbeit"
}
trap aufraeumen EXIT

# The id of the visible window whose title matches, once it is there (at most 20 s).
fenster() {
  timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

bild() {
  sleep 0.7
  import -window root "$ziel/s${faktor}_$1.png"
  echo "$ziel/s${faktor}_$1.png"
}

for faktor in 1 2; do
  anzeige=":$((93 + faktor))"
  Xvfb "$anzeige" -screen 0 1800x1100x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY="$anzeige"
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

  # A fresh data directory: the editor creates its font file and says so.
  cp samples/hinz-kunz/25/BUCH.TXT "$arbeit/BUCH.TXT"
  XDG_CONFIG_HOME="$arbeit/konfig$faktor" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$faktor" \
    ./build/screenshot/tests/km_editor_modal "$arbeit/BUCH.TXT" &
  programm=$!

  hinweis="$(fenster '^Information$')"
  bild 1_hinweis
  xdotool windowfocus --sync "$hinweis" key Return

  editor="$(fenster 'BUCH.TXT')"
  xdotool windowfocus --sync "$editor" key ctrl+q f
  suchen="$(fenster '^Text suchen$')"
  xdotool windowfocus --sync "$suchen" type --delay 30 Volksbank
  bild 2_suchdialog
  xdotool key Return
  # No focus is given to the editor's window here: it must take the keys by itself.
  sleep 0.5
  xdotool type --delay 30 ' <nach dem Treffer>'
  bild 3_nach_dem_treffer

  xdotool key ctrl+q a
  ersetzen="$(fenster '^Text ersetzen$')"
  bild 4_ersetzdialog
  xdotool windowfocus --sync "$ersetzen" key Escape
  sleep 0.5
  xdotool type --delay 30 ' <nach Abbruch>'
  bild 5_nach_abbruch

  kill "$programm"
  wait "$programm" 2>/dev/null || true
  programm=""
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
done
