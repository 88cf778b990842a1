#!/usr/bin/env bash
# Installs what is missing, builds the programs (Release) and runs kalmoren on a fresh
# copy of the sample firm under build/, so the checked-in sample stays untouched: first
# every script of 2025 and its VAT return for Rozedar, then, after 2025's closing
# balances became 2026's opening balances as kamor copies them, every script of 2026.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
rm -rf build/beispiel
cp -r samples/hinz-kunz build/beispiel
kalmoren="$(pwd)/build/release/kalmoren"
status=0
# The worst exit status of the runs: 1 (error) before 3 (warnings) before 0.
schlechter() {
  if [ "$1" -eq 1 ] || { [ "$1" -eq 3 ] && [ "$status" -ne 1 ]; } || { [ "$1" -ne 0 ] && [ "$status" -eq 0 ]; }; then
    status=$1
  fi
}

cd build/beispiel/25
# BUCH.TXT includes the monthly booking files; every script of the sample year runs.
s=0; "$kalmoren" BUCH.TXT *.SKT || s=$?; schlechter "$s"
# The VAT return of the last month for the tax program Rozedar goes into the complete
# file of the output directory (without /KOMPLETTDATEI it would go to Rozedar's outbox).
s=0; "$kalmoren" BUCH.TXT UST-ROZEDAR.SMA /KOMPLETTDATEI || s=$?; schlechter "$s"

# The carry-forward: EB.TXT under the title of the opening balances, EBLISTE.TXT as it is.
cd ../26
{ printf 'Anfangsbest\xe4nde der Bestandskonten 2026\r\n'; tail -n +2 ../25/Ausgabe/EB.TXT; } > AB.TXT
cp ../25/Ausgabe/EBLISTE.TXT ABLISTE.TXT
s=0; "$kalmoren" BUCH.TXT *.SKT || s=$?; schlechter "$s"
s=0; "$kalmoren" BUCH.TXT UST-ROZEDAR.SMA /KOMPLETTDATEI || s=$?; schlechter "$s"

echo
echo "Die Berichte stehen in build/beispiel/25/Ausgabe und build/beispiel/26/Ausgabe (Exit-Status $status)."
exit "$status"
