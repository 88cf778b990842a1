#!/usr/bin/env bash
# Builds the benchmarks in Release and prints the speed table of a generated firm with
# 10^5 and 10^6 booking lines: time and peak memory of each step, best of three runs.
# With --micro the microbenchmarks of bench/ run afterwards; further arguments go to them.
# KM_BENCH_LAEUFE sets the number of runs of each step (3).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed" && [ -x /usr/bin/time ] || {
  [ "$(id -u)" -ne 0 ] && s=sudo || s=""
  DEBIAN_FRONTEND=noninteractive $s apt-get install -y -qq libbenchmark-dev time
}
wurzel=$PWD
# KM_BENCH_PROGRAMME=DIR measures the speed_steps and kalmoren kept in DIR (an older
# build, to compare the same table before and after a change) instead of building.
if [ -n "${KM_BENCH_PROGRAMME:-}" ]; then
  schritte=$KM_BENCH_PROGRAMME/speed_steps
  kalmoren=$KM_BENCH_PROGRAMME/kalmoren
else
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF -DKM_BENCH=ON >/dev/null
  cmake --build build/bench -j "$(nproc)" >/dev/null
  schritte=$wurzel/build/bench/bench/speed_steps
  kalmoren=$wurzel/build/bench/kalmoren
fi
# The floor does not depend on the program measured: the current build's speed_steps
# measures it also for an older one that cannot.
boden=$wurzel/build/bench/bench/speed_steps
[ -x "$boden" ] || boden=$schritte
firmen=$(mktemp -d "${TMPDIR:-/tmp}/km-speed.XXXXXX")
trap 'rm -rf "$firmen"' EXIT
laeufe=${KM_BENCH_LAEUFE:-3}

# best wall time, best CPU time and highest peak of $laeufe runs of one step;
# prints "wall-seconds cpu-seconds KiB"
bester() {
  local wand="" cpu="" spitze=0 w c m
  for ((i = 0; i < laeufe; i++)); do
    read -r w c m < <("$@")
    if [ -z "$wand" ] || awk -v a="$w" -v b="$wand" 'BEGIN{exit !(a<b)}'; then wand=$w; fi
    if [ -z "$cpu" ] || awk -v a="$c" -v b="$cpu" 'BEGIN{exit !(a<b)}'; then cpu=$c; fi
    ((m > spitze)) && spitze=$m
  done
  echo "$wand $cpu $spitze"
}

# the whole run: booking files to a new journal, account sheets of all accounts, balance list
ganzer_lauf() {
  rm -f Ausgabe/*.ANE BUCHHIST0.TXT
  /usr/bin/time -f "%e %U %S %M" -o "$firmen/zeit" "$kalmoren" BUCH.TXT KONTEN.SKT >/dev/null 2>"$firmen/fehler" || {
    cat "$firmen/fehler" >&2
    return 1
  }
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$firmen/zeit"
}

last_vorher=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A ergebnis
for n in 100000 1000000; do
  "$schritte" erzeugen "$firmen/$n" "$n"
  # the generated files go to the disk now, not during the first step measured
  sync
  jahr=$firmen/$n/24
  ergebnis[erst,$n]=$(bester "$schritte" erstlauf "$jahr")
  ergebnis[boden,$n]=$(bester "$boden" boden "$jahr")
  ergebnis[zweit,$n]=$(bester "$schritte" zweitlauf "$jahr")
  ergebnis[laden,$n]=$(bester "$schritte" laden "$jahr")
  ergebnis[ganz,$n]=$(cd "$jahr" && bester ganzer_lauf)
  rm -rf "${firmen:?}/$n"
done
last_nachher=$(cut -d' ' -f1-3 /proc/loadavg)

zeile() {
  local name=$1 schluessel=$2 ziel=$3
  read -r w5 c5 m5 <<<"${ergebnis[$schluessel,100000]}"
  read -r w6 c6 m6 <<<"${ergebnis[$schluessel,1000000]}"
  awk -v n="$name" -v w5="$w5" -v c5="$c5" -v m5="$m5" -v w6="$w6" -v c6="$c6" -v m6="$m6" -v z="$ziel" 'BEGIN {
    printf "| %-44s | %6.2f s | %6.2f s | %5.0f MB | %6.2f s | %6.2f s | %5.0f MB | %5.1fx | %-13s |\n",
      n, w5, c5, m5/1024, w6, c6, m6/1024, (c5 > 0 ? c6/c5 : 0), z }'
}
echo
echo "Generated firm: 1,011 accounts, four booking classes; best of $laeufe runs (load average before: $last_vorher, after: $last_nachher)"
echo
echo "|                                              |           10^5 lines           |           10^6 lines           | 10^6/   |               |"
echo "| step                                         |   wall   |   CPU    |   peak   |   wall   |   CPU    |   peak   | 10^5 CPU| target 10^6   |"
echo "|----------------------------------------------|----------|----------|----------|----------|----------|----------|---------|---------------|"
zeile "floor: read input, write output+syncs, read" boden "-"
zeile "first run: booking files to journal, history" erst "1.0 s"
zeile "unchanged second run (duplicate check)" zweit "1.0 s"
zeile "loading the journal (ANEladen)" laden "0.3 s"
zeile "whole kalmoren run: journal, sheets, balances" ganz "2.0 s, 300 MB"

if [ "${1:-}" = "--micro" ]; then
  shift
  for b in build/bench/bench/*_bench; do
    echo "== $(basename "$b")"
    /usr/bin/time -f "peak memory: %M KiB" "$b" "$@"
  done
fi
