#!/usr/bin/env bash
# Installs what is missing, builds kamor (Release), assembles its program directory
# (program data and, when not there yet, the sample firm beside the binary) and starts
# kamor in the program directory, on the sample firm. With a directory as argument
# kamor starts in that firm directory instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF >/dev/null
cmake --build build/release --target kamor -j "$(nproc)"
programm="$PWD/build/release"
firma="${1:-$programm}"
cd "$firma"
exec "$programm/kamor"
