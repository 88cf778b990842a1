#!/usr/bin/env bash
# Builds the benchmarks in Release and prints the speed table: the steps of a year on two
# generated firms (the bench firm of 1,011 accounts and the 19 accounts a new user starts
# with) at 10^5 and 10^6 booking lines, each step beside its floor measured in the same
# run, with the targets. Wall time is the best of the runs, CPU time the best, peak
# memory the highest.
#   KM_BENCH_LAEUFE=N      runs of each step and each floor (3)
#   KM_BENCH_GROSS=1       also 10^7 booking lines (about 10 GB of disk for a while and
#                          some minutes; skipped with a message when the disk is short)
#   KM_BENCH_PROGRAMME=DIR measures the kalmoren and speed_steps kept in DIR (an older
#                          build, to compare the same table before and after a change);
#                          the firms, the changed lines and the floors always come from
#                          the current build
#   KM_BENCH_NUR_EDITOR=1  only the editor's table (no firms are generated)
#   KM_BENCH_OHNE_EDITOR=1 only the run's table (only kalmoren and speed_steps are built)
#   KM_BENCH_JOBS=N        parallel compile jobs of the Release build (all processors)
#   KM_BENCH_ARTEN="..."   the firms measured (gross klein gleich protokoll): "gleich" is
#                          the bench firm with equal bookings (date, accounts, amount and
#                          text alike, the document numbers not), "protokoll" the bench
#                          firm logging daily with ".WIN" first in every booking file;
#                          both get the first run and the unchanged rerun
#   KM_BENCH_GROESSEN="..." the numbers of booking lines (100000 1000000)
# After the run's table comes the editor's: opening a 10 MB booking file in the
# bookkeeping editor (CPU, and wall time until its window is up) beside reading it, the
# first time in a program (best of five processes) and again in the same program, and a
# key typed at its end beside the bare insert of the character, each the best of five
# repetitions in the editor's benchmark.
# With --micro the microbenchmarks of bench/ run afterwards; further arguments go to them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed" && [ -x /usr/bin/time ] || {
  [ "$(id -u)" -ne 0 ] && s=sudo || s=""
  DEBIAN_FRONTEND=noninteractive $s apt-get install -y -qq libbenchmark-dev time
}
wurzel=$PWD
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF -DKM_BENCH=ON >/dev/null
if [ "${KM_BENCH_OHNE_EDITOR:-}" = 1 ]; then
  cmake --build build/bench -j "${KM_BENCH_JOBS:-$(nproc)}" --target kalmoren speed_steps >/dev/null
else
  cmake --build build/bench -j "${KM_BENCH_JOBS:-$(nproc)}" >/dev/null
fi
aktuell=$wurzel/build/bench/bench/speed_steps
if [ -n "${KM_BENCH_PROGRAMME:-}" ]; then
  programme=$(cd "$KM_BENCH_PROGRAMME" && pwd)
  schritte=$programme/speed_steps
  kalmoren=$programme/kalmoren
else
  schritte=$aktuell
  kalmoren=$wurzel/build/bench/kalmoren
fi
firmen=$(mktemp -d "${TMPDIR:-/tmp}/km-speed.XXXXXX")
trap 'rm -rf "$firmen"' EXIT
laeufe=${KM_BENCH_LAEUFE:-3}
read -r -a groessen <<<"${KM_BENCH_GROESSEN:-100000 1000000}"
[ "${KM_BENCH_GROSS:-}" = 1 ] && groessen+=(10000000)

# best wall time, best CPU time and highest peak of $laeufe runs of one step;
# prints "wall-seconds cpu-seconds KiB"
bester() {
  local wand="" cpu="" spitze=0 w c m aus
  for ((i = 0; i < laeufe; i++)); do
    aus=$("$@") || return 1
    read -r w c m <<<"$aus"
    if [ -z "$wand" ] || awk -v a="$w" -v b="$wand" 'BEGIN{exit !(a<b)}'; then wand=$w; fi
    if [ -z "$cpu" ] || awk -v a="$c" -v b="$cpu" 'BEGIN{exit !(a<b)}'; then cpu=$c; fi
    ((m > spitze)) && spitze=$m
  done
  echo "$wand $cpu $spitze"
}

# kalmoren in the year directory with BUCH.TXT and a script, timed as a whole process;
# whatever the run leaves behind was synced by the run itself
kalmoren_lauf() {
  /usr/bin/time -f "%e %U %S %M" -o "$firmen/zeit" "$kalmoren" BUCH.TXT "$1" >/dev/null 2>"$firmen/fehler" || {
    cat "$firmen/fehler" >&2
    return 1
  }
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$firmen/zeit"
}

# a run with no journal and no history before it, as in a new year
neuer_lauf() {
  rm -f Ausgabe/*.ANE BUCHHIST*.TXT Ausgabe/KONTEN.TXT Ausgabe/SALDEN.TXT
  sync
  kalmoren_lauf "$1"
}

# the rerun after changed lines, each time against the journal and history as they
# were before the change (kept in $vorher)
lauf_nach_aenderung() {
  cp "$vorher"/Ausgabe/*.ANE Ausgabe/
  cp "$vorher"/BUCHHIST*.TXT .
  sync
  kalmoren_lauf LEER.SKT
}

# KiB free where the firms lie
frei() { df -Pk "$firmen" | awk 'NR == 2 { print $4 }'; }

last_vorher=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A ergebnis boden
gemessen=()
read -r -a arten <<<"${KM_BENCH_ARTEN:-gross klein gleich protokoll}"
[ "${KM_BENCH_NUR_EDITOR:-}" = 1 ] && arten=()
for art in "${arten[@]}"; do
  for n in "${groessen[@]}"; do
    # the firm, its outputs and the floor's copies of them take up to about 1 KiB per
    # booking line at once
    if (($(frei) < n + 1048576)); then
      echo "$art firm, $n lines skipped: $(($(frei) / 1048576)) GiB free in $firmen, $(((n + 1048576) / 1048576)) GiB needed" >&2
      continue
    fi
    gemessen+=("$art,$n")
    firma=$firmen/$art-$n
    jahr=$firma/24
    case $art in
      gross) "$aktuell" erzeugen "$firma" "$n" ;;
      *) "$aktuell" erzeugen "$firma" "$n" "$art" ;;
    esac
    # a script with no lines: the run writes the journal, loads it and ends without error
    : >"$jahr/LEER.SKT"
    # the generated files go to the disk now, not during the first step measured
    sync
    if [ "$art" = gross ] || [ "$art" = klein ]; then
      ergebnis[ganz,$art,$n]=$(cd "$jahr" && bester neuer_lauf KONTEN.SKT)
      boden[ganz,$art,$n]=$(bester "$aktuell" boden "$jahr" ganz)
    fi
    ergebnis[erst,$art,$n]=$(cd "$jahr" && bester neuer_lauf LEER.SKT)
    boden[erst,$art,$n]=$(bester "$aktuell" boden "$jahr" erst)
    rm -f "$jahr"/Ausgabe/KONTEN.TXT "$jahr"/Ausgabe/SALDEN.TXT
    ergebnis[zweit,$art,$n]=$(cd "$jahr" && bester kalmoren_lauf LEER.SKT)
    boden[zweit,$art,$n]=$(bester "$aktuell" boden "$jahr" zweit)
    if [ "$art" != gross ] && [ "$art" != klein ]; then
      rm -rf "${firma:?}"
      continue
    fi
    # speed_steps loads the journal under the names without the program's digit
    for d in "$jahr"/Ausgabe/*0.ANE; do ln "$d" "${d%0.ANE}.ANE"; done
    ergebnis[laden,$art,$n]=$(bester "$schritte" laden "$jahr")
    for d in "$jahr"/Ausgabe/*0.ANE; do rm "${d%0.ANE}.ANE"; done
    boden[laden,$art,$n]=$(bester "$aktuell" boden "$jahr" laden)
    vorher=$firma/vorher
    mkdir -p "$vorher/Ausgabe"
    cp "$jahr"/Ausgabe/*.ANE "$vorher/Ausgabe/"
    cp "$jahr"/BUCHHIST*.TXT "$vorher/"
    "$aktuell" aendern "$jahr"
    ergebnis[prozent,$art,$n]=$(cd "$jahr" && bester lauf_nach_aenderung)
    boden[prozent,$art,$n]=$(bester "$aktuell" boden "$jahr" prozent "$vorher")
    rm -rf "${firma:?}"
  done
done
last_nachher=$(cut -d' ' -f1-3 /proc/loadavg)

# name, key, ratio target (0: none), memory target in bytes a booking (0: none), and
# what the ratio target is over: the step's own floor, or that of the first run (a
# rerun is measured against what a first run of the same firm cannot go below)
schritte_der_tabelle=(
  "first run: kalmoren BUCH.TXT, no journal|erst|1.8|80|eigen"
  "whole run: kalmoren BUCH.TXT KONTEN.SKT|ganz|2.0|80|eigen"
  "unchanged rerun|zweit|1.5|80|eigen"
  "rerun after 1 % changed lines|prozent|3.0|80|erst"
  "loading the journal (ANEladen)|laden|0|0|eigen"
)

zeile() {
  local name=$1 schluessel=$2 faktor=$3 bytes=$4 bezug=$5 art=$6 n=$7
  read -r w c m <<<"${ergebnis[$schluessel,$art,$n]}"
  read -r bw bc bm <<<"${boden[$schluessel,$art,$n]}"
  read -r ew ec em <<<"${boden[erst,$art,$n]}"
  awk -v name="$name" -v n="$n" -v w="$w" -v c="$c" -v m="$m" -v bw="$bw" -v bc="$bc" -v ew="$ew" -v f="$faktor" -v b="$bytes" -v bezug="$bezug" 'BEGIN {
    verhaeltnis = bw > 0 ? w / bw : 0
    zumErstboden = ew > 0 ? w / ew : 0
    jeBuchung = m * 1024 / n
    ziel = "-"; erfuellt = "-"
    if (n >= 1000000 && (f > 0 || b > 0)) {
      ziel = ""; erfuellt = "yes"
      if (f > 0 && bezug == "erst") { ziel = sprintf("%.1fx 1st fl.", f); if (zumErstboden > f) erfuellt = "NO" }
      else if (f > 0) { ziel = sprintf("%.1fx floor", f); if (verhaeltnis > f) erfuellt = "NO" }
      if (b > 0) { ziel = ziel (ziel != "" ? ", " : "") sprintf("%d B", b); if (jeBuchung > b) erfuellt = "NO" }
    }
    # the journal load is no run: the floor of the first run is no measure of it
    erstboden = f > 0 ? sprintf("%7.2fx", zumErstboden) : "       -"
    printf "| %-40s | %8d | %7.2f s | %7.2f s | %6.0f MB | %5.0f | %7.2f s | %7.2f s | %7.2fx | %-18s | %-3s | %s |\n",
      name, n, w, c, m / 1024, jeBuchung, bw, bc, verhaeltnis, ziel, erfuellt, erstboden }'
}

wachstum() {
  local name=$1 schluessel=$2 art=$3
  read -r w6 c6 m6 <<<"${ergebnis[$schluessel,$art,1000000]}"
  read -r w7 c7 m7 <<<"${ergebnis[$schluessel,$art,10000000]}"
  awk -v name="$name" -v w6="$w6" -v c6="$c6" -v m6="$m6" -v w7="$w7" -v c7="$c7" -v m7="$m7" 'BEGIN {
    g = m6 > 0 ? m7 / m6 : 0
    gw = w6 > 0 ? w7 / w6 : 0
    # ten times the lines may cost ten times the time and memory, not more
    printf "| %-40s | %6.1fx | %6.1fx | %6.1fx | %-18s | %-3s |\n", name, gw,
      (c6 > 0 ? c7 / c6 : 0), g, "wall, peak <= 10x", (g <= 10 && gw <= 10 ? "yes" : "NO") }'
}

echo
echo "Best of $laeufe runs; load average before: $last_vorher, after: $last_nachher; programs: $(dirname "$kalmoren")"
echo "Floor of each step, in the same run from the current build: read the step's inputs (and the journal"
echo "before a rerun), write the bytes the step wrote with the same syncs and renames, read the journal back"
echo "after writing it; an unchanged rerun writes nothing, a rerun after changes only the files that changed."
echo "B/bkg: peak bytes per booking line. /1st fl.: wall time over the first run's floor of the same firm."
for art in "${arten[@]}"; do
  case $art in
    gross) titel="bench firm, 1,011 accounts, list account, cost centres, statistics" ;;
    klein) titel="new user's firm, 19 accounts" ;;
    gleich) titel="bench firm, equal bookings (one date, accounts, amount and text; numbers differ)" ;;
    protokoll) titel="bench firm, processing log on (daily), .WIN first in every booking file" ;;
  esac
  echo
  echo "Generated firm: $titel"
  echo
  echo "| step                                     |    lines |    wall   |    CPU    |   peak    | B/bkg | floor wall| floor CPU |  /floor  | target             | met | /1st fl. |"
  echo "|------------------------------------------|----------|-----------|-----------|-----------|-------|-----------|-----------|----------|--------------------|-----|----------|"
  for n in "${groessen[@]}"; do
    [[ " ${gemessen[*]} " == *" $art,$n "* ]] || continue
    for s in "${schritte_der_tabelle[@]}"; do
      IFS='|' read -r name schluessel faktor bytes bezug <<<"$s"
      [ -n "${ergebnis[$schluessel,$art,$n]:-}" ] || continue
      zeile "$name" "$schluessel" "$faktor" "$bytes" "$bezug" "$art" "$n"
    done
  done
  if [[ " ${gemessen[*]} " == *" $art,1000000 "* && " ${gemessen[*]} " == *" $art,10000000 "* ]]; then
    echo
    echo "| growth 10^6 -> 10^7 lines                |   wall  |   CPU   |   peak  | target             | met |"
    echo "|------------------------------------------|---------|---------|---------|--------------------|-----|"
    for s in "${schritte_der_tabelle[@]}"; do
      IFS='|' read -r name schluessel faktor bytes bezug <<<"$s"
      [ -n "${ergebnis[$schluessel,$art,10000000]:-}" ] || continue
      wachstum "$name" "$schluessel" "$art"
    done
  fi
done

[ "${KM_BENCH_OHNE_EDITOR:-}" = 1 ] && exit 0

# The editor's figures: the best of five repetitions of each case, wall and CPU time of
# the editor's thread, in milliseconds (python3 is one of the packages of setup.sh).
if [ -n "${KM_BENCH_PROGRAMME:-}" ] && [ -x "$programme/editor_bench" ]; then
  editor_bench=$programme/editor_bench
else
  editor_bench=$wurzel/build/bench/bench/editor_bench
fi
last_vorher=$(cut -d' ' -f1-3 /proc/loadavg)
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$editor_bench" --benchmark_format=json \
  --benchmark_filter='^BM_(Boden_Lesen10MB|Laden10MB|Boden_LesenBuchungsdatei|BuchungsdateiOeffnen|BuchungsdateiTasteAmEnde|Boden_BuchungsdateiEinfuegen)/' \
  >"$firmen/editor.json" 2>/dev/null
# The first open in a program and its floor, each once in a process of its own, five times
for ((i = 0; i < 5; i++)); do
  for fall in BuchungsdateiErstesOeffnen Boden_ErstesLesenBuchungsdatei; do
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$editor_bench" --benchmark_format=json \
      --benchmark_filter="^BM_$fall/" >"$firmen/editor-$fall-$i.json" 2>/dev/null
  done
done
last_nachher=$(cut -d' ' -f1-3 /proc/loadavg)
echo
echo "Editors on 10 MB files, Qt ${QT_QPA_PLATFORM:-offscreen}; best of 5 repetitions; wall and CPU time of the"
echo "editor's thread; load average before: $last_vorher, after: $last_nachher; program: $editor_bench"
echo "The bookkeeping editor on a booking file of 146,000 lines; the plain editor on 160,000 lines."
echo
python3 - "$firmen"/editor*.json <<'PYTHON'
import json, sys
faktor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
wand, cpu = {}, {}
for datei in sys.argv[1:]:
    for b in json.load(open(datei))["benchmarks"]:
        # the best repetition is the "min" aggregate; a case run once in each of several
        # processes gives its best run
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "min":
            continue
        if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1:
            continue
        name = b["run_name"].split("/")[0]
        w, c = b["real_time"] * faktor[b["time_unit"]], b["cpu_time"] * faktor[b["time_unit"]]
        wand[name] = min(w, wand.get(name, w))
        cpu[name] = min(c, cpu.get(name, c))
if "BM_BuchungsdateiOeffnen" not in cpu:
    sys.exit("the editor benchmark gave no figures")
print("| figure                                       |    wall      |    CPU       | floor wall   | floor CPU    | /floor   | target                 | met |")
print("|----------------------------------------------|--------------|--------------|--------------|--------------|----------|------------------------|-----|")
# art "w": the figure is the wall time, its ratio over the floor's wall time; "c": CPU
def zeile(text, fall, boden, art, ziel, grenze):
    wert, bw = (wand[fall], wand[boden]) if art == "w" else (cpu[fall], cpu[boden])
    erfuellt = "-" if grenze == 0 else ("yes" if wert <= grenze else "NO")
    print("| %-44s | %9.3f ms | %9.3f ms | %9.3f ms | %9.3f ms | %7.1fx | %-22s | %-3s |"
          % (text, wand[fall], cpu[fall], wand[boden], cpu[boden], wert / bw if bw > 0 else 0, ziel, erfuellt))
zeile("first open in a program (floor: first read)", "BM_BuchungsdateiErstesOeffnen", "BM_Boden_ErstesLesenBuchungsdatei", "c", "<= 250 ms CPU", 250)
zeile("its window up (floor: first read)", "BM_BuchungsdateiErstesOeffnen", "BM_Boden_ErstesLesenBuchungsdatei", "w", "<= 300 ms wall, idle", 300)
zeile("open again (floor: read it again)", "BM_BuchungsdateiOeffnen", "BM_Boden_LesenBuchungsdatei", "c", "<= 250 ms CPU", 250)
zeile("its window up (floor: read it again)", "BM_BuchungsdateiOeffnen", "BM_Boden_LesenBuchungsdatei", "w", "<= 300 ms wall, idle", 300)
zeile("key at its end (floor: bare insert)", "BM_BuchungsdateiTasteAmEnde", "BM_Boden_BuchungsdateiEinfuegen", "c", "<= 1 ms CPU", 1)
zeile("plain editor, load 10 MB (floor: read it)", "BM_Laden10MB", "BM_Boden_Lesen10MB", "c", "-", 0)
PYTHON

if [ "${1:-}" = "--micro" ]; then
  shift
  for b in build/bench/bench/*_bench; do
    echo "== $(basename "$b")"
    /usr/bin/time -f "peak memory: %M KiB" "$b" "$@"
  done
fi
