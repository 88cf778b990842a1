#!/usr/bin/env bash
# kamor in a program directory that belongs to root, as an installation leaves it, run
# once as the ordinary user 65534 (who may not write there) and once as root (who may):
# each round starts kamor on the sample firm in its program directory under Xvfb, answers
# the first write's question for a user-data directory by typing the name of a new one
# into the chooser, and goes through a round of commands with real key presses (xdotool):
# F9, "EB nach AB kopieren", the year 2026 and its opening balances, a starter file
# ("Budgetlimite"), "Neues Jahr anlegen", editing and saving 25/BUCH.TXT, a second logged
# run and "Vergleichen", saving the E-Bilanz assignments (Taxonomie.skt), a dialog
# analysis in the dialog editor, and "Kamor beenden". A list of the program directory's
# entries with their checksums is taken before and compared after; the user's files are
# checked in the user-data directory. Screenshots go to build/program_directory_check/.
#
# Runs as root (it changes user for the first round). KAMOR=path uses that kamor (its
# help pages beside it), otherwise a release build is made. ANZEIGE=:N is the X display
# to use (default :99), OPENBOX=1 runs the window manager openbox on it, RUNDEN="nutzer
# root" chooses the rounds, LAUFZEIT the seconds a run is given (default 15), AUSGABE
# the directory for the screenshots.
# Exit status 0 when every round left the program directory byte-identical and every
# check held. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "Bitte als root starten (die erste Runde wechselt den Benutzer)." >&2; exit 2; }
if [ -z "${KAMOR:-}" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF >/dev/null
  cmake --build build/release --target kamor -j "$(nproc)" >/dev/null
fi
kamor="$(realpath "${KAMOR:-build/release/kamor}")"
anzeige="${ANZEIGE:-:99}"
laufzeit="${LAUFZEIT:-15}"
ausgabe="${AUSGABE:-$PWD/build/program_directory_check}"
mkdir -p "$ausgabe"
quelle="$PWD"
arbeit="$(mktemp -d /tmp/kamor_progverz_XXXXXX)"
chmod 755 "$arbeit"
export DISPLAY="$anzeige"
export QT_QPA_PLATFORM=xcb

Xvfb "$anzeige" -ac -screen 0 1280x900x24 >"$arbeit/xvfb.log" 2>&1 &
xvfb_pid=$!
wm_pid=""
aufraeumen() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$arbeit"
}
trap aufraeumen EXIT
sleep 1
if [ "${OPENBOX:-0}" = 1 ]; then
  openbox >"$arbeit/openbox.log" 2>&1 &
  wm_pid=$!
  sleep 1
fi

fehler=0
bericht() { echo "$runde: $*"; }
pruefen() {  # $1: condition already evaluated (0/1), $2: what was expected
  if [ "$1" != 0 ]; then bericht "FEHLER: $2"; fehler=1; else bericht "ok: $2"; fi
}

# The id of the first visible window whose title matches $1, waited for up to $2 tenths
# of a second (50); empty when none came.
fenster() {
  local f="" i
  for i in $(seq 1 "${2:-50}"); do
    f=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$f" ] && break
    sleep 0.1
  done
  echo "$f"
}
fokus() {
  if [ -n "$1" ]; then xdotool windowfocus --sync "$1" 2>/dev/null || true; fi
}
taste() { xdotool key --delay 120 "$@" || true; }
bild() { import -window root "$ausgabe/$runde-$1.png"; }
hauptfenster() { fokus "$(fenster "^Jahr $1 - " 100)"; }
# Answers the message box titled $1 with the key $2 when it comes within $3 tenths;
# false when it did not come.
antworten() {
  local b
  b=$(fenster "^$1\$" "${3:-50}")
  [ -n "$b" ] || return 1
  fokus "$b"
  taste "$2"
  sleep 0.7
}
# Every message box that is still open gets its default answer (Return).
boxen_schliessen() {
  local i
  for i in 1 2 3 4 5 6; do
    antworten "(Information|Bestätigung|Fehler|Warnung)" Return 10 || break
  done
}
summen() {
  (cd "$1" && find . -printf '%y %m %U:%G %p -> %l\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}

for runde in ${RUNDEN:-nutzer root}; do
  wurzel="$arbeit/$runde"
  prog="$wurzel/programm"
  heim="$wurzel/heim"
  nutzerdaten="$heim/Kamor-Daten"
  mkdir -p "$prog" "$heim"
  # The program directory as installed: program data, help pages, the binary and the
  # sample firm, everything root's. The sample is set to log its runs by day, its
  # E-Bilanz script is in place as Taxonomie.skt, and a run of yesterday was logged.
  cp -r "$quelle/progdata/." "$prog/"
  cp -r "$quelle/samples/hinz-kunz/." "$prog/"
  cp -r "$(dirname "$kamor")/kamor-html" "$prog/"
  ln "$kamor" "$prog/kamor" 2>/dev/null || cp "$kamor" "$prog/kamor"
  # The E-Bilanz script is the view's: F9 no longer runs it as well, which defined its
  # sets before the view's run defined them a second time (a warning that ends that run).
  cp "$prog/25/EBILANZ.SKT" "$prog/25/Taxonomie.skt"
  sed -i -e 's/^\[D\]\r$/[D]\r\nProtokollfunktion=1\r/' -e 's/^Schemadatei_2=EBILANZ.SKT\r$/Schemadatei_2=VORTRAG.SKT\r/' \
    -e '/^Schemadatei_8=VORTRAG.SKT\r$/d' -e 's/^Schemadatei_Anz=9\r$/Schemadatei_Anz=8\r/' "$prog/STANDARD.KMU"
  gestern="$prog/25/Protok/$(date -d yesterday +%d_%m_%Y)"
  mkdir -p "$gestern"
  cp "$prog/25/BUCH.TXT" "$prog/25/KONTPLAN" "$gestern/"
  touch -d yesterday "$gestern"/* "$gestern"
  chown -R root:root "$prog"
  chmod -R go-w "$prog"
  if [ "$runde" = nutzer ]; then
    chown -R 65534:65534 "$heim"
    als=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if "${als[@]}" touch "$prog/probe" 2>/dev/null; then
      bericht "FEHLER: der Benutzer 65534 darf das Programmverzeichnis schreiben"
      fehler=1
      rm -f "$prog/probe"
    else
      bericht "ok: der Benutzer 65534 darf das Programmverzeichnis nicht schreiben"
    fi
  else
    als=()
  fi
  summen "$prog" >"$wurzel/vorher.txt"

  (cd "$prog" && env HOME="$heim" XDG_CONFIG_HOME= ASAN_OPTIONS=detect_leaks=0 "${als[@]}" ./kamor \
    >"$wurzel/kamor.log" 2>&1) &
  pid=$!
  haupt=$(fenster "^Jahr 25 - " 200)
  [ -n "$haupt" ] || { bericht "FEHLER: kamor startet nicht"; kill "$pid" 2>/dev/null; fehler=1; continue; }

  # The first write asks for a user-data directory; a new one is typed into the chooser,
  # which asks whether to make it.
  antworten Information Return 200 || bericht "keine Frage nach dem Nutzerdatenverzeichnis"
  waehler=$(fenster "Neues leeres Verzeichnis" 100)
  fokus "$waehler"
  xdotool type --delay 30 "$nutzerdaten"
  taste Return
  sleep 1
  bild 01-verzeichnis-anlegen
  # The question comes with the chooser's title, the newest of the two windows.
  anlegen=$(xdotool search --onlyvisible --name "Neues leeres Verzeichnis" 2>/dev/null | tail -1 || true)
  fokus "$anlegen"
  taste Return
  sleep "$laufzeit"

  # F9: the year 2025 runs; its carry-forward writes 26/AB.TXT.
  hauptfenster 25
  xdotool mousemove --window "$haupt" 300 300 click 1
  taste F9
  sleep "$laufzeit"
  bild 02-f9
  # "Jahr – EB nach AB kopieren": the carry-forward again, by hand.
  hauptfenster 25
  taste alt+j
  sleep 0.5
  taste k
  sleep "$laufzeit"
  boxen_schliessen

  # The year 2026 and its opening balances: the carry-forward's file, without a question.
  hauptfenster 25
  taste alt+j
  sleep 0.5
  taste Up Return
  sleep "$laufzeit"
  hauptfenster 26
  taste alt+e
  sleep 0.5
  taste a
  sleep 0.3
  taste b
  sleep 2
  frage=$(fenster "^Bestätigung$" 10)
  pruefen "$([ -z "$frage" ]; echo $?)" "26/AB.TXT ohne Frage nach einer neuen Datei geoeffnet"
  if [ -n "$frage" ]; then
    fokus "$frage"
    taste Escape
  fi
  antworten Information Return 20 || true  # the editor's font file, at the first editor
  pruefen "$([ -n "$(fenster "Kamor-Daten/26/AB.TXT" 50)" ]; echo $?)" "Editor auf 26/AB.TXT des Nutzers"
  bild 03-anfangsbestand-2026

  # A starter file: "Budgetlimite" asks, "Ja" writes it for the user and opens it.
  hauptfenster 26
  taste alt+e
  sleep 0.5
  taste b
  antworten Bestätigung Return 50 || bericht "keine Frage zu BUDGET.TXT"
  sleep 2
  pruefen "$([ -n "$(fenster "Kamor-Daten/BUDGET.TXT" 50)" ]; echo $?)" "Starterdatei BUDGET.TXT beim Nutzer geoeffnet"
  bild 04-starterdatei

  # "Jahr – Neues Jahr anlegen".
  hauptfenster 26
  taste alt+j
  sleep 0.5
  taste n
  antworten Bestätigung Return 50 || bericht "keine Frage zum neuen Jahr"
  sleep "$laufzeit"
  boxen_schliessen
  pruefen "$([ -n "$(fenster "^Jahr 27 - " 50)" ]; echo $?)" "Jahr 27 angelegt und gewaehlt"
  bild 05-neues-jahr

  # Back to 2025; "Eingabe – 25/BUCH.TXT" (three items from the end), a line typed, F2.
  hauptfenster 27
  taste alt+j
  sleep 0.5
  taste Down Down Return
  sleep "$laufzeit"
  hauptfenster 25
  taste alt+e
  sleep 0.5
  taste Up Up Up Return
  editor=$(fenster "25/BUCH.TXT" 50)
  titel=$(xdotool getwindowname "$editor" 2>/dev/null || true)
  pruefen "$([[ -n "$editor" && "$titel" != *"NUR LESEN"* ]]; echo $?)" "25/BUCH.TXT zum Bearbeiten offen ($titel)"
  fokus "$editor"
  xdotool type --delay 40 "// gepruefte Belege bis Maerz"
  taste Return F2
  sleep 2
  bild 06-buchungsdatei-gespeichert

  # A second logged run, then "Vergleichen": yesterday's logging (program directory)
  # against today's (user-data directory).
  hauptfenster 25
  xdotool mousemove --window "$haupt" 300 300 click 1
  taste F9
  sleep "$laufzeit"
  hauptfenster 25
  taste alt+e
  sleep 0.5
  taste v
  vergleich=$(fenster "Protokollierungen vergleichen" 50)
  pruefen "$([ -n "$vergleich" ]; echo $?)" "Vergleichen geoeffnet"
  fokus "$vergleich"
  taste alt+adiaeresis Down alt+n Down
  sleep 1.5
  bild 07-vergleichen
  fokus "$vergleich"
  taste alt+s
  sleep 1

  # "Eingabe – E-Bilanz Taxonomie" (seventh item); OK saves the assignments.
  hauptfenster 25
  taste alt+e
  sleep 0.5
  taste Down Down Down Down Down Down Return
  tax=$(fenster "E-Bilanz Taxonomie-Dialog" 300)
  pruefen "$([ -n "$tax" ]; echo $?)" "E-Bilanz-Ansicht geoeffnet"
  sleep 1
  bild 08-taxonomie
  fokus "$tax"
  taste alt+o
  # "Sollen die Änderungen abgespeichert werden?" and the question to replace the
  # hand-written script: "Ja" both; then the reports of the check.
  antworten Bestätigung Return 50 || bericht "keine Frage zum Speichern der Taxonomie"
  antworten Bestätigung Return 50 || true
  sleep 1
  bild 09-taxonomie-gespeichert
  boxen_schliessen

  # The dialog editor: "Dialog – Öffnen" starts among the shipped dialogs; "Barverkauf"
  # switched to testing writes the analysis, "Ansicht – Dialoganalyse" shows it.
  hauptfenster 25
  taste alt+e
  sleep 0.5
  taste d
  sleep 0.3
  taste b
  dlg=$(fenster "^Buchungsdialogeditor" 100)
  fokus "$dlg"
  taste alt+d
  sleep 0.5
  taste Down Return
  oeffnen=$(fenster "Buchungsdialog öffnen" 50)
  sleep 1
  bild 10-dialog-oeffnen
  fokus "$oeffnen"
  xdotool type --delay 30 "Barverkauf.DLG"
  taste Return
  sleep 2
  dlg=$(fenster "^Buchungsdialogeditor Barverkauf" 50)
  fokus "$dlg"
  taste alt+s
  sleep 2
  fokus "$dlg"
  taste alt+a
  sleep 0.5
  taste d
  sleep 2
  pruefen "$([ -n "$(fenster "Kamor-Daten/DialogAnalyse.txt" 50)" ]; echo $?)" "Dialoganalyse beim Nutzer angezeigt"
  bild 11-dialoganalyse

  # "Eingabe – Kamor beenden".
  hauptfenster 25
  taste alt+e
  sleep 0.5
  taste e
  for i in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    boxen_schliessen
    sleep 0.5
  done
  if kill -0 "$pid" 2>/dev/null; then
    bild 12-nicht-beendet
    bericht "FEHLER: kamor endet nicht"
    fehler=1
    kill "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true

  summen "$prog" >"$wurzel/nachher.txt"
  if diff "$wurzel/vorher.txt" "$wurzel/nachher.txt" >"$wurzel/unterschiede.txt"; then
    bericht "ok: Programmverzeichnis unveraendert ($(grep -c . "$wurzel/vorher.txt") Zeilen der Pruefsummenliste gleich)"
  else
    bericht "FEHLER: Programmverzeichnis veraendert:"
    cat "$wurzel/unterschiede.txt"
    fehler=1
  fi
  heute="25/Protok/$(date +%d_%m_%Y)"
  for datei in 25/BUCH.TXT 26/AB.TXT BUDGET.TXT 27 "$heute/BUCH.TXT" DialogAnalyse.txt 25/Taxonomie.skt \
    STANDARD.KMU autobackup/editorliste.txt; do
    pruefen "$([ -e "$nutzerdaten/$datei" ]; echo $?)" "beim Nutzer: $datei"
  done
  pruefen "$(head -1 "$nutzerdaten/25/BUCH.TXT" 2>/dev/null | grep -q '^// gepruefte Belege bis Maerz'; echo $?)" \
    "25/BUCH.TXT des Nutzers beginnt mit der getippten Zeile"
  sperren=$(find "$nutzerdaten" "$prog" -name '.*.sperre' 2>/dev/null)
  pruefen "$([ -z "$sperren" ]; echo $?)" "keine Sperrdatei zurueckgeblieben $sperren"
  if [ "$runde" = nutzer ]; then
    fremd=$(find "$nutzerdaten" ! -user 65534 2>/dev/null | head -3)
    pruefen "$([ -z "$fremd" ]; echo $?)" "alle Nutzerdaten gehoeren dem Benutzer 65534 $fremd"
  fi
  cp "$wurzel/vorher.txt" "$ausgabe/$runde-pruefsummen.txt"
  (cd "$nutzerdaten" && find . | LC_ALL=C sort) >"$ausgabe/$runde-nutzerdaten.txt"
done
exit "$fehler"
