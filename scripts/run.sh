#!/usr/bin/env bash
# Installs what is missing and builds the programs (Release).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
