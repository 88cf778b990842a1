#!/usr/bin/env bash
# Installs what is missing, builds the programs (Release) and runs kalmoren on a fresh
# copy of the sample firm under build/, so the checked-in sample stays untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
rm -rf build/beispiel
cp -r samples/hinz-kunz build/beispiel
cd build/beispiel/25
status=0
# BUCH.TXT includes the monthly booking files; every script of the sample year runs.
../../release/kalmoren BUCH.TXT *.SKT || status=$?
echo
echo "Die Berichte stehen in build/beispiel/25/Ausgabe (Exit-Status $status)."
exit "$status"
