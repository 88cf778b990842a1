#!/usr/bin/env bash
# Peak memory of three F9 runs in one kamor session on a generated firm (10^6 booking
# lines unless N is given), beside kalmoren's peak on the same firm, first run and
# unchanged rerun. Each kamor run's peak is read from the process's high-water mark,
# which is reset before each F9 (/proc/PID/clear_refs), so the figure is that run's own
# peak, not the session's. kamor runs under Xvfb and gets F9 as a real key (xdotool).
#   bench/kamor_memory.sh [N]
#   KM_BENCH_PROGRAMME=DIR  takes kamor, kalmoren and speed_steps from DIR
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000000}
for p in xvfb-run xdotool /usr/bin/time; do
  command -v "$p" >/dev/null || { echo "$p fehlt (apt-get install xvfb xdotool time)" >&2; exit 1; }
done
if [ -n "${KM_BENCH_PROGRAMME:-}" ]; then
  programme=$(cd "$KM_BENCH_PROGRAMME" && pwd)
else
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF -DKM_BENCH=ON >/dev/null
  cmake --build build/bench -j "${KM_BENCH_JOBS:-$(nproc)}" --target kamor kalmoren speed_steps >/dev/null
  programme=$PWD/build/bench
fi
kamor=$programme/kamor
kalmoren=$programme/kalmoren
schritte=$programme/speed_steps
[ -x "$schritte" ] || schritte=$programme/bench/speed_steps

firma=$(mktemp -d "${TMPDIR:-/tmp}/km-speicher.XXXXXX")
trap 'rm -rf "$firma"' EXIT
"$schritte" erzeugen "$firma" "$n"
: >"$firma/24/LEER.SKT"
# the firm's settings: the chart's VAT rates, year 24, program 1 runs BUCH.TXT with the empty script, as the
# kalmoren runs below do
printf '%s\r\n' "[D]" "Firma=Benchmark GmbH" "[D2]" "Mwst.1.1=1,07" "Mwst.1.2=1,19" "[D3]" \
  "Mwst_0=01.01.07;1.070;1.190;1.000;" "[N]" "AktJahr=24" "Programmnummer=1" "[Prog.1]" \
  "Programmname=Lauf" "Schemadatei_Anz=1" "Schemadatei_0=LEER.SKT" "Buchungsdatei_Anz=1" \
  "Buchungsdatei_0=BUCH.TXT" >"$firma/STANDARD.KMU"
sync

kib() { awk '{ printf "%.1f", $1 / 1024 }' <<<"$1"; }
(cd "$firma/24" && /usr/bin/time -f %M -o "$firma/zeit" "$kalmoren" BUCH.TXT LEER.SKT >/dev/null 2>&1) || true
kalmoren_erst=$(cat "$firma/zeit")
(cd "$firma/24" && /usr/bin/time -f %M -o "$firma/zeit" "$kalmoren" BUCH.TXT LEER.SKT >/dev/null 2>&1) || true
kalmoren_zweit=$(cat "$firma/zeit")
rm -f "$firma"/24/Ausgabe/*.ANE "$firma"/24/BUCHHIST*.TXT

# inside the display: kamor in the firm, three F9s, each run's peak in KiB on stdout
xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  set -euo pipefail
  cd "$1"
  QT_QPA_PLATFORM=xcb "$2" >/dev/null 2>&1 &
  pid=$!
  cpu() { awk "{ print \$14 + \$15 }" /proc/$pid/stat; }
  # waits until the process has used less than 2 ticks of CPU in a second
  ruhig() {
    local a b
    a=$(cpu)
    while sleep 1; b=$(cpu); [ $((b - a)) -ge 2 ]; do a=$b; done
  }
  source "$3"
  fenster=$(fenster_warten "Jahr 24" "" 200)
  [ -n "$fenster" ] || { echo "kamor-Fenster nicht gefunden" >&2; kill $pid; exit 1; }
  ruhig
  echo "start $(awk "/VmRSS/ { print \$2 }" /proc/$pid/status)"
  for lauf in 1 2 3; do
    echo 5 >/proc/$pid/clear_refs
    xdotool windowfocus --sync "$fenster" 2>/dev/null || true
    xdotool mousemove --window "$fenster" 300 300 click 1
    vorher=$(cpu)
    xdotool key F9
    # the run has begun when the process works; then it has ended when it rests again
    for i in $(seq 1 100); do [ $(($(cpu) - vorher)) -ge 20 ] && break; sleep 0.1; done
    ruhig
    echo "lauf$lauf $(awk "/VmHWM/ { print \$2 }" /proc/$pid/status) $(awk "/VmRSS/ { print \$2 }" /proc/$pid/status) $(($(cpu) - vorher))"
  done
  kill $pid
  wait $pid 2>/dev/null || true
'  bash "$firma" "$kamor" "$PWD/scripts/lib/kamor_xvfb.sh" >"$firma/kamor.txt"
[ -s "$firma/24/Ausgabe/ERTRAG1.ANE" ] || { echo "kamor hat kein Journal geschrieben" >&2; exit 1; }

echo "Peak memory (MiB) on a generated firm of $n booking lines; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-44s %8s\n' "kalmoren BUCH.TXT LEER.SKT, first run" "$(kib "$kalmoren_erst")"
printf '%-44s %8s\n' "kalmoren BUCH.TXT LEER.SKT, unchanged rerun" "$(kib "$kalmoren_zweit")"
printf '%-44s %8s\n' "kamor after start (resident)" "$(kib "$(awk '$1 == "start" { print $2 }' "$firma/kamor.txt")")"
erster=""
while read -r name spitze rest ticks; do
  [ "$name" = start ] && continue
  [ -z "$erster" ] && erster=$spitze
  printf '%-44s %8s   %s of the first, resident after: %s, CPU: %.2f s\n' "kamor F9 ${name#lauf} in one session, its peak" \
    "$(kib "$spitze")" "$(awk -v a="$spitze" -v b="$erster" 'BEGIN { printf "%.0f %%", 100 * a / b }')" \
    "$(kib "$rest")" "$(awk -v t="$ticks" -v h="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / h }')"
done <"$firma/kamor.txt"
