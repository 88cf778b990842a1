#!/usr/bin/env bash
# Proves that an old and a new kalmoren give the same bytes: both run on the same
# generated firms of 10^6 booking lines (the bench firm and the new user's firm of 19
# accounts), first a whole run (BUCH.TXT KONTEN.SKT, no journal before), then a rerun of
# the same after lines were deleted, doubled and changed. After each run the journal
# files, the history, KONTEN.TXT, SALDEN.TXT and the screen output (stdout and stderr
# as one, with the exit code) of the two are compared with cmp; one line a file,
# "gleich" or "VERSCHIEDEN"; the exit code is 1 when any differs. Then the sample firm
# (samples/hinz-kunz, which logs every run) runs every script of 2025 twice, and every
# file of its output directory, its history, its processing logs and the screen output
# are compared the same way.
#   scripts/bench_compare.sh ALT [NEU]
# ALT and NEU are a kalmoren or a directory holding one; NEU is the current Release
# build (built here) when not given. KM_VERGLEICH_ZEILEN sets the number of booking
# lines (1000000), KM_BENCH_JOBS the parallel compile jobs of the Release build (all
# processors). The firms and their changed lines come from the current build.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || {
  echo "scripts/bench_compare.sh ALT [NEU]" >&2
  exit 2
}
programm() {
  if [ -d "$1" ]; then echo "$(cd "$1" && pwd)/kalmoren"; else echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; fi
}
alt=$(programm "$1")
wurzel=$PWD
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF -DKM_BENCH=ON >/dev/null
# only the two programs it runs
cmake --build build/bench -j "${KM_BENCH_JOBS:-$(nproc)}" --target kalmoren speed_steps >/dev/null
if [ $# -ge 2 ]; then neu=$(programm "$2"); else neu=$wurzel/build/bench/kalmoren; fi
aktuell=$wurzel/build/bench/bench/speed_steps
for p in "$alt" "$neu"; do [ -x "$p" ] || {
  echo "kein Programm: $p" >&2
  exit 2
}; done
zeilen=${KM_VERGLEICH_ZEILEN:-1000000}
arbeit=$(mktemp -d "${TMPDIR:-/tmp}/km-vergleich.XXXXXX")
trap 'rm -rf "$arbeit"' EXIT
echo "alt: $alt"
echo "neu: $neu"

# The history names the minute of its run: both runs of a pair start in the same
# minute, early enough in it that both end before it does.
minutenanfang() {
  local s
  s=$((10#$(date +%S)))
  ((s <= 30)) || sleep $((61 - s))
}

# runs program $2 as "alt" or "neu" ($1) in step $3; the firm of each lies under the one
# path "$arbeit/firma" while it runs, so that the paths on the screen are the same
lauf() {
  local wer=$1 prog=$2 ziel=$arbeit/ergebnis/$3/$1 rc=0
  mkdir -p "$ziel"
  mv "$arbeit/$wer" "$arbeit/firma"
  (cd "$arbeit/firma/24" && "$prog" BUCH.TXT KONTEN.SKT >"$ziel/Bildschirm" 2>&1) || rc=$?
  echo "Rueckgabewert $rc" >>"$ziel/Bildschirm"
  local jahr=$arbeit/firma/24 d
  for d in "$jahr"/Ausgabe/*.ANE "$jahr"/BUCHHIST*.TXT "$jahr"/Ausgabe/KONTEN.TXT "$jahr"/Ausgabe/SALDEN.TXT; do
    [ -e "$d" ] && cp "$d" "$ziel/"
  done
  mv "$arbeit/firma" "$arbeit/$wer"
}

# the history with the minute of each run's line ("===== 14.12.2026 == 12:07 ===" of a
# new history, "----- 12:07 ---" of each later run) replaced
ohne_uhrzeit() {
  sed -e 's/^\(===== [0-9.]* == \)[0-9][0-9]:[0-9][0-9] /\1hh:mm /' -e 's/^\(----- \)[0-9][0-9]:[0-9][0-9] /\1hh:mm /' "$1"
}

unterschiede=0
vergleichen() {
  local titel=$1 schritt=$2 a=$arbeit/ergebnis/$2/alt b=$arbeit/ergebnis/$2/neu name
  for name in $( (ls "$a" && ls "$b") | sort -u); do
    if [ ! -e "$a/$name" ] || [ ! -e "$b/$name" ]; then
      echo "$titel, $schritt, $name: VERSCHIEDEN (nur in $([ -e "$a/$name" ] && echo alt || echo neu))"
      unterschiede=1
    elif cmp -s "$a/$name" "$b/$name"; then
      echo "$titel, $schritt, $name: gleich"
    elif [[ $name == BUCHHIST* ]] && cmp -s <(ohne_uhrzeit "$a/$name") <(ohne_uhrzeit "$b/$name"); then
      echo "$titel, $schritt, $name: gleich bis auf die Uhrzeit der Laufzeilen (die Laeufe lagen in zwei Minuten)"
    else
      echo "$titel, $schritt, $name: VERSCHIEDEN ($(cmp "$a/$name" "$b/$name" 2>&1 | head -1))"
      unterschiede=1
    fi
  done
}

for art in gross klein; do
  case $art in
    gross) titel="Benchmark-Firma" ;;
    klein) titel="neue Firma" ;;
  esac
  rm -rf "${arbeit:?}"/alt "$arbeit"/neu "$arbeit"/ergebnis
  if [ "$art" = klein ]; then
    "$aktuell" erzeugen "$arbeit/alt" "$zeilen" klein
  else
    "$aktuell" erzeugen "$arbeit/alt" "$zeilen"
  fi
  cp -a "$arbeit/alt" "$arbeit/neu"
  minutenanfang
  lauf alt "$alt" erstlauf
  lauf neu "$neu" erstlauf
  vergleichen "$titel" erstlauf
  "$aktuell" mischen "$arbeit/alt/24"
  "$aktuell" mischen "$arbeit/neu/24"
  minutenanfang
  lauf alt "$alt" zweitlauf
  lauf neu "$neu" zweitlauf
  vergleichen "$titel" zweitlauf
done
# The sample firm: every script of 2025, twice; its outputs, history and logs
beispiellauf() {
  local wer=$1 prog=$2 ziel=$arbeit/ergebnis/$3/$1 rc=0 d
  mkdir -p "$ziel"
  mv "$arbeit/$wer" "$arbeit/firma"
  (cd "$arbeit/firma/25" && "$prog" BUCH.TXT ./*.SKT >"$ziel/Bildschirm" 2>&1) || rc=$?
  echo "Rueckgabewert $rc" >>"$ziel/Bildschirm"
  for d in "$arbeit"/firma/25/Ausgabe/* "$arbeit"/firma/25/BUCHHIST*.TXT; do
    [ -f "$d" ] && cp "$d" "$ziel/"
  done
  if [ -d "$arbeit/firma/25/Protok" ]; then
    while IFS= read -r -d '' d; do cp "$d" "$ziel/Protokoll_$(basename "$(dirname "$d")")_$(basename "$d")"; done \
      < <(find "$arbeit/firma/25/Protok" -type f -print0)
  fi
  mv "$arbeit/firma" "$arbeit/$wer"
}
rm -rf "${arbeit:?}"/alt "$arbeit"/neu "$arbeit"/ergebnis
cp -r "$wurzel/samples/hinz-kunz" "$arbeit/alt"
cp -r "$wurzel/samples/hinz-kunz" "$arbeit/neu"
for schritt in erstlauf zweitlauf; do
  minutenanfang
  beispiellauf alt "$alt" "$schritt"
  beispiellauf neu "$neu" "$schritt"
  vergleichen "Beispielfirma" "$schritt"
done
if ((unterschiede)); then
  echo "VERSCHIEDEN: die Ausgaben der beiden Programme weichen ab."
  exit 1
fi
echo "Alle Ausgaben gleich."
