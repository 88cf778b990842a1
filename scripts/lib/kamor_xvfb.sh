# Shared by the screenshot scripts that drive kamor under Xvfb with xdotool; sourced
# from the repository's root. Not part of the tests.

# Sets bild (the picture: $1, else the default $2), programm (KAMOR names an already
# built kamor, otherwise a release build is made) and firma (a renamed copy of the
# sample firm: the set-up for copies of the sample firm does not run on it).
kamor_vorbereiten() {
  bild="$(realpath -m "${1:-$2}")"
  if [ -z "${KAMOR:-}" ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF >/dev/null
    cmake --build build/release --target kamor -j "$(nproc)" >/dev/null
  fi
  firma="$(mktemp -d)/muster"
  cp -r samples/hinz-kunz "$firma"
  sed -i 's/^Firma=HINZ und KUNZ GmbH/Firma=Muster und Partner/' "$firma/STANDARD.KMU"
  mkdir -p "$(dirname "$bild")"
  programm="$(realpath "${KAMOR:-build/release/kamor}")"
  kamor_bibliothek="$PWD/scripts/lib/kamor_xvfb.sh"
  export QT_QPA_PLATFORM=xcb
}

# The id of the first window whose title matches $1 and that is not window $2, waited
# for up to $3 tenths of a second (50); empty when none came.
fenster_warten() {
  local f="" i
  for i in $(seq 1 "${3:-50}"); do
    f=$(xdotool search --name "$1" 2>/dev/null | grep -v "^${2:-none}$" | head -1 || true)
    [ -n "$f" ] && break
    sleep 0.1
  done
  echo "$f"
}

# Inside the display: starts kamor ($2) in the firm ($1) and waits for its main window;
# sets pid and fenster.
kamor_starten() {
  cd "$1"
  "$2" &
  pid=$!
  fenster=$(fenster_warten "Jahr 25" "" 100)
  [ -n "$fenster" ] || { echo "Fenster nicht gefunden" >&2; kill $pid; exit 1; }
}

# Inside the display: clicks into the main window and runs the year (F9), giving the
# run $1 seconds.
jahr_laufen_lassen() {
  sleep 2
  xdotool windowfocus --sync "$fenster" 2>/dev/null || true
  xdotool mousemove --window "$fenster" 300 300 click 1
  xdotool key F9
  sleep "$1"
}

# Inside the display: opens the account chooser with F4; sets wahl (empty when it did
# not come).
kontenwahl_oeffnen() {
  xdotool windowfocus --sync "$fenster" 2>/dev/null || true
  xdotool key F4
  wahl=$(fenster_warten "Konto" "$fenster" 50)
}

kamor_beenden() {
  kill $pid
  wait $pid 2>/dev/null || true
}
